#pragma once

#include <filesystem>
#include <string>

#include "tests/support/LocalMakerServer.h"

namespace native_test {

// A maker-server on all eight loopback hosts a device asks, on one free port.
class EightHostServer : public LocalMakerServer {
  public:
    EightHostServer(const std::string& scenario, const std::filesystem::path& dir)
        : LocalMakerServer(scenario, dir, maker::MAX_HOSTS) {}
};

}  // namespace native_test
