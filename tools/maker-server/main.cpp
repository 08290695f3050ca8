// maker-server: a small HTTP server on the loopback interface that stands in for the maker's
// servers. It answers the version script (and the extension's scripts) from a scenario file and
// logs every request with its decoded query, one JSON object a line.
#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

#include <signal.h>

#include "tools/maker-server/MakerServer.h"

int main(int argc, char** argv) {
    CLI::App app{
        "maker-server: answers the version script and the extension's scripts on "
        "127.0.0.1 from a scenario file"};
    int port = 8642;
    std::string scenarioFile;
    std::string logFile;
    app.add_option("--port", port, "TCP port on 127.0.0.1 (0: any free port)")
        ->check(CLI::Range(0, 65535));
    int hosts = 1;
    app.add_option("--hosts", hosts,
                   "Listen on 127.0.0.1 to 127.0.0.N at once, one port for all (1 to 8)")
        ->check(CLI::Range(1, maker::MAX_HOSTS));
    app.add_option("--scenario", scenarioFile, "The replies to serve")->required();
    app.add_option("--log", logFile, "Where each request is logged as one JSON line");
    CLI11_PARSE(app, argc, argv);

    maker::Scenario scenario;
    try {
        scenario = maker::Scenario::load(scenarioFile);
    } catch (const maker::ScenarioError& e) {
        std::cerr << "maker-server: " << e.what() << '\n';
        return 2;
    }
    std::ofstream log;
    if (!logFile.empty()) {
        log.open(logFile, std::ios::app);
        if (!log) {
            std::cerr << "maker-server: " << logFile << ": cannot be opened for writing\n";
            return 2;
        }
    }

    // SIGINT and SIGTERM are taken by a thread of their own, which stops the server cleanly.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    maker::MakerServer server(std::move(scenario), logFile.empty() ? nullptr : &log);
    const int bound = server.bindHosts(port, hosts);
    if (bound < 0) {
        std::cerr << "maker-server: cannot listen on 127.0.0.1 to 127.0.0." << hosts << ":" << port
                  << '\n';
        return 1;
    }
    std::printf("maker-server: listening on http://127.0.0.1:%d/ (hosts 1 to %d)\n", bound, hosts);
    std::fflush(stdout);

    std::atomic<bool> signalled = false;
    std::atomic<bool> finished = false;
    std::thread waiter([&] {
        int received = 0;
        sigwait(&signals, &received);
        signalled = true;
        // A stop() before run() serves would be lost, and the server would never end.
        while (!server.serving() && !finished)
            std::this_thread::yield();
        server.stop();
    });
    server.run();
    finished = true;
    // Only the waiter's stop() normally ends run(); otherwise wake the waiter so it ends too.
    if (!signalled)
        pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return 0;
}
