/*
 * Runs the maker-server binary as a child process on a port it picks itself, sends its stdout to
 * server.out in the test folder, and stops it with SIGTERM. start first stops any child still
 * running. It then polls that output until the server prints its loopback address, and returns the
 * port, or -1 if the spawn fails or the child exits first.
 */
#include "tests/support/MakerServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/support/FileText.h"

extern char** environ;

int MakerServerProcess::start(const std::filesystem::path& scenario,
                              const std::vector<std::string>& arguments) {
    stop();
    const std::string exe = std::string(BMX_BINARY_DIR) + "/tools/maker-server/maker-server";
    const std::string out = (folder_ / "server.out").string();
    const std::string logFile = log().string();
    const std::string scen = scenario.string();
    std::vector<const char*> argv = {exe.c_str(), "--port",       "0", "--scenario", scen.c_str(),
                                     "--log",     logFile.c_str()};
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only stdout is redirected, into a truncated file, so an address left by an earlier run
    // cannot be read.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int failed = posix_spawn(&pid_, exe.c_str(), &actions, nullptr,
                                   const_cast<char* const*>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        pid_ = 0;
        return -1;
    }
    // It prints the address it serves once it listens, or ends: however long a busy machine
    // takes to start it, what it says decides.
    for (;;) {
        const std::string text = fileText(out);
        const auto at = text.find("127.0.0.1:");
        if (at != std::string::npos && text.find('\n', at) != std::string::npos)
            return std::atoi(text.c_str() + at + 10);
        int status = 0;
        // WNOHANG lets the loop notice a child that ended without listening, instead of blocking
        // on it.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = 0;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int MakerServerProcess::stop() {
    if (pid_ <= 0)
        return -1;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
    // Only a normal exit yields its exit code; any other end gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
