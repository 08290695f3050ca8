#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tools/maker-server/Scenario.h"

namespace httplib {
class Server;
}

namespace maker {

// A request as the server saw it.
struct LoggedRequest {
    std::string host;                                        // the address asked, "127.0.0.3"
    std::string target;                                      // path and query as sent
    std::string script;                                      // the path without its leading '/'
    std::vector<std::pair<std::string, std::string>> query;  // decoded, in order
};

// An HTTP server on 127.0.0.1 (or on 127.0.0.1 to 127.0.0.N at once, one port for all) that
// answers each script from a scenario and logs every request as one JSON line:
// {"host","method","target","script","index","query":[[key,value]...],"status"}. The replies of
// a script are counted over all hosts; a host's rule (down, slow, a status) comes first.
class MakerServer {
  public:
    // The log may be null.
    MakerServer(Scenario scenario, std::ostream* log);
    ~MakerServer();
    MakerServer(const MakerServer&) = delete;
    MakerServer& operator=(const MakerServer&) = delete;

    // Binds to 127.0.0.1:port (0: any free port); the port bound, or -1.
    int bind(int port);
    // Binds hosts 1 to `hosts` (127.0.0.n, at most MAX_HOSTS) to one port (0: a port free on
    // the first host that is up), leaving out hosts the scenario has down; the port, or -1.
    int bindHosts(int port, int hosts);
    // Serves until stop(); call after bind.
    void run();
    // Whether run() has started serving. A stop() that comes before would be lost (the server
    // would then wait in accept() for ever), so a thread that starts run() waits for this first.
    bool serving() const;
    // Ends run() and releases replies that are still waiting out their delay. Any thread.
    void stop();

    std::vector<LoggedRequest> requests() const;

  private:
    struct Listener {
        int host;  // 1-based
        std::unique_ptr<httplib::Server> server;
    };
    std::unique_ptr<httplib::Server> makeServer(int host);
    void handle(int host, const std::string& method, const std::string& target,
                const std::string& path, int& status, std::string& body);

    Scenario scenario_;
    std::ostream* log_;
    std::vector<Listener> listeners_;
    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    std::map<std::string, std::size_t> served_;
    std::vector<LoggedRequest> requests_;
};

}  // namespace maker
