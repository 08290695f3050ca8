#pragma once

#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

// A starved machine for the processes a test starts: busy loops at normal priority on one CPU,
// and the test's processes on that CPU at the lowest priority (nice 19). The loops spin in long
// bursts with short rests, so a starved process stalls for seconds at a time, as on a machine
// under heavy load, yet still gets through its work at a modest pace. Copies of the test that run
// side by side each starve a CPU of their own while there are CPUs enough (one waits for a CPU
// to come free otherwise), so their loops do not pile onto one CPU.
class Starvation {
  public:
    Starvation(int loops, std::chrono::milliseconds burst, std::chrono::milliseconds rest)
        : cpu_(claimCpu()) {
        for (int i = 0; i < loops; ++i) {
            const pid_t pid = fork();
            if (pid == 0)
                spin(burst, rest);
            if (pid > 0)
                loops_.push_back(pid);
        }
    }
    ~Starvation() {
        for (const pid_t pid : loops_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        close(claim_);
    }
    Starvation(const Starvation&) = delete;
    Starvation& operator=(const Starvation&) = delete;

    // What a shell command starts with to run starved.
    std::string launcher() const { return "taskset -c " + std::to_string(cpu_) + " nice -n 19 "; }
    // Starves a running process: every thread it has (its later threads inherit it).
    void starve(pid_t pid) const {
        for (const auto& task :
             std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
            const pid_t thread = std::stoi(task.path().filename().string());
            setpriority(PRIO_PROCESS, static_cast<id_t>(thread), 19);
            const cpu_set_t set = only(cpu_);
            sched_setaffinity(thread, sizeof set, &set);
        }
    }

  private:
    static cpu_set_t only(int cpu) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu, &set);
        return set;
    }
    // A CPU this process may run on that no other starvation has claimed, the last one first.
    // The claim is a socket bound to a name of the CPU's in the abstract namespace, which the
    // system frees when the process ends, however it ends.
    int claimCpu() {
        cpu_set_t set;
        CPU_ZERO(&set);
        sched_getaffinity(0, sizeof set, &set);
        for (;;) {
            for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu) {
                if (CPU_ISSET(cpu, &set) && claim(cpu))
                    return cpu;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    bool claim(int cpu) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string name = "bmx-test-starvation-cpu-" + std::to_string(cpu);
        std::copy(name.begin(), name.end(), address.sun_path + 1);  // sun_path[0] stays 0
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
            close(fd);
            return false;
        }
        claim_ = fd;
        return true;
    }
    [[noreturn]] void spin(std::chrono::milliseconds burst, std::chrono::milliseconds rest) const {
        const cpu_set_t set = only(cpu_);
        sched_setaffinity(0, sizeof set, &set);
        for (;;) {
            const auto end = std::chrono::steady_clock::now() + burst;
            while (std::chrono::steady_clock::now() < end) {
            }
            std::this_thread::sleep_for(rest);
        }
    }

    int claim_ = -1;
    int cpu_;
    std::vector<pid_t> loops_;
};
