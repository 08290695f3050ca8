#include "replay/StopSignals.h"

#include <signal.h>

#include <csignal>
#include <cstddef>
#include <iterator>

namespace {

constexpr int stopSignals[] = {SIGINT, SIGTERM};

volatile std::sig_atomic_t noted = 0;
struct sigaction previous[std::size(stopSignals)];

// Only an async-signal-safe store: the frame loop looks at it.
void note(int signal) {
    noted = signal;
}

}  // namespace

StopSignals::StopSignals() {
    noted = 0;
    for (std::size_t i = 0; i < std::size(stopSignals); ++i) {
        sigaction(stopSignals[i], nullptr, &previous[i]);
        if (previous[i].sa_handler == SIG_IGN)
            continue;  // started with the signal ignored (nohup, a background job): keep it so
        struct sigaction action {};
        action.sa_handler = note;
        sigemptyset(&action.sa_mask);
        // Writes go on after the handler; the handler is used once, so a second signal kills.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        sigaction(stopSignals[i], &action, nullptr);
    }
}

StopSignals::~StopSignals() {
    for (std::size_t i = 0; i < std::size(stopSignals); ++i)
        sigaction(stopSignals[i], &previous[i], nullptr);
}

int StopSignals::caught() {
    return noted;
}

void StopSignals::raiseCaught() {
    const int signal = noted;
    if (signal == 0)
        return;
    for (std::size_t i = 0; i < std::size(stopSignals); ++i)
        sigaction(stopSignals[i], &previous[i], nullptr);
    raise(signal);
}
