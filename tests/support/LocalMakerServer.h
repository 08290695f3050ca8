#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tools/maker-server/MakerServer.h"

// A maker-server running in this process on a free port of the first `hostCount` loopback hosts
// (127.0.0.1 up), on a thread of the test, writing its request lines to `log` when given. For
// suites linked with the maker_server library.
class LocalMakerServer {
  public:
    LocalMakerServer(const std::string& scenario, const std::filesystem::path& dir,
                     int hostCount = 1, std::ostream* log = nullptr)
        : server_(maker::Scenario::parse(scenario, "test.scenario", dir), log),
          hostCount_(hostCount) {
        port_ = server_.bindHosts(0, hostCount);
        thread_ = std::thread([this] { server_.run(); });
        // Until it serves, a stop() would be lost and the join below would wait for ever.
        while (!server_.serving())
            std::this_thread::yield();
    }
    ~LocalMakerServer() {
        server_.stop();
        thread_.join();
    }
    LocalMakerServer(const LocalMakerServer&) = delete;
    LocalMakerServer& operator=(const LocalMakerServer&) = delete;

    int port() const { return port_; }
    // The version script on the first host.
    std::string url() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/getVersionsV5.php";
    }
    // "127.0.0.N:PORT" for every host, in order.
    std::vector<std::string> hosts() const {
        std::vector<std::string> out;
        for (int host = 1; host <= hostCount_; ++host)
            out.push_back("127.0.0." + std::to_string(host) + ":" + std::to_string(port_));
        return out;
    }
    std::vector<maker::LoggedRequest> requests() const { return server_.requests(); }
    // The hosts asked for a script, in order, as their numbers.
    std::vector<int> hostsAsked(const std::string& script) const {
        std::vector<int> out;
        for (const auto& r : server_.requests()) {
            if (r.script == script)
                out.push_back(r.host.back() - '0');
        }
        return out;
    }
    // How many times the script was asked for.
    std::size_t asked(const std::string& script) const { return hostsAsked(script).size(); }

  private:
    maker::MakerServer server_;
    int hostCount_;
    int port_ = -1;
    std::thread thread_;
};
