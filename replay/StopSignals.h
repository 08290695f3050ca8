#pragma once

// While one lives, SIGINT and SIGTERM are only noted, so a run can stop between two frames and
// clean up after itself (its scratch folder) before the process ends by that signal. A second
// signal ends the process at once, as usual. A signal the process ignores stays ignored. One at
// a time.
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();  // the previous handling comes back
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal noted, 0 when none came.
    static int caught();
    // Raises the noted signal again with the previous handling back, so the process ends by it
    // as it would have without this object (by default). Does nothing when none was noted.
    void raiseCaught();
};
