#pragma once

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tools/maker-server/MakerServer.h"

// A maker-server running in this process on a free loopback port.
class LocalMakerServer {
  public:
    LocalMakerServer(const std::string& scenario, const std::filesystem::path& dir)
        : server_(maker::Scenario::parse(scenario, "test.scenario", dir), nullptr) {
        port_ = server_.bind(0);
        thread_ = std::thread([this] { server_.run(); });
        // Until it serves, a stop() would be lost and the join below would wait for ever.
        while (!server_.serving())
            std::this_thread::yield();
    }
    ~LocalMakerServer() {
        server_.stop();
        thread_.join();
    }
    std::string url() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/getVersionsV5.php";
    }
    std::vector<maker::LoggedRequest> requests() const { return server_.requests(); }

  private:
    maker::MakerServer server_;
    int port_ = -1;
    std::thread thread_;
};
