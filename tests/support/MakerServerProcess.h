#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

// The built maker-server program run as a process of its own for one test, on a free loopback
// port, with what it prints in `folder`/server.out and its request log in `folder`/server.log.
// It is stopped, if it still runs, when this goes.
class MakerServerProcess {
  public:
    explicit MakerServerProcess(std::filesystem::path folder) : folder_(std::move(folder)) {}
    ~MakerServerProcess() { stop(); }
    MakerServerProcess(const MakerServerProcess&) = delete;
    MakerServerProcess& operator=(const MakerServerProcess&) = delete;

    // Starts it with the scenario and any further arguments; the port it serves once it says
    // so, or -1 when it did not start or ended without naming one.
    int start(const std::filesystem::path& scenario,
              const std::vector<std::string>& arguments = {});
    // Stops it (SIGTERM) and waits for it; its exit code, or -1 when none ran or it did not exit.
    int stop();

    std::filesystem::path log() const { return folder_ / "server.log"; }
    // The running server's process, or 0.
    pid_t pid() const { return pid_; }

  private:
    std::filesystem::path folder_;
    pid_t pid_ = 0;
};
