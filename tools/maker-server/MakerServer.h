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
    std::string target;                                      // path and query as sent
    std::string script;                                      // the path without its leading '/'
    std::vector<std::pair<std::string, std::string>> query;  // decoded, in order
};

// An HTTP server on 127.0.0.1 that answers each script from a scenario and logs every request
// as one JSON line: {"method","target","script","index","query":[[key,value]...],"status"}.
class MakerServer {
  public:
    // The log may be null.
    MakerServer(Scenario scenario, std::ostream* log);
    ~MakerServer();
    MakerServer(const MakerServer&) = delete;
    MakerServer& operator=(const MakerServer&) = delete;

    // Binds to 127.0.0.1:port (0: any free port); the port bound, or -1.
    int bind(int port);
    // Serves until stop(); call after bind.
    void run();
    // Whether run() has started serving. A stop() that comes before would be lost (the server
    // would then wait in accept() for ever), so a thread that starts run() waits for this first.
    bool serving() const;
    // Ends run() and releases replies that are still waiting out their delay. Any thread.
    void stop();

    std::vector<LoggedRequest> requests() const;

  private:
    void handle(const std::string& method, const std::string& target, const std::string& path,
                int& status, std::string& body);

    Scenario scenario_;
    std::ostream* log_;
    std::unique_ptr<httplib::Server> server_;
    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    std::map<std::string, std::size_t> served_;
    std::vector<LoggedRequest> requests_;
};

}  // namespace maker
