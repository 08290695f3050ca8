#pragma once

#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

// A starved machine for the processes a test starts: busy loops at normal priority on one CPU,
// and the test's processes on that CPU at the lowest priority (nice 19). The loops spin in long
// bursts with short rests, so a starved process stalls for seconds at a time, as on a machine
// under heavy load, yet still gets through its work at a modest pace.
class Starvation {
  public:
    Starvation(int loops, std::chrono::milliseconds burst, std::chrono::milliseconds rest)
        : cpu_(lastCpu()) {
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
    // The last CPU this process may run on.
    static int lastCpu() {
        cpu_set_t set;
        CPU_ZERO(&set);
        sched_getaffinity(0, sizeof set, &set);
        int last = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &set))
                last = cpu;
        }
        return last;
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

    int cpu_;
    std::vector<pid_t> loops_;
};
