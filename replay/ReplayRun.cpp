/*
 * Runs one replay headlessly into a RideResult and wraps that as a command. play makes a throwaway
 * data folder and a runtime from the replay's fps and seed, starts the level on a new stage, and
 * lets RideWatcher follow the play screen after every frame. The run stops when the watcher says
 * the ride is over or the caller's stop test fires. playReplayFile turns load errors into exit
 * code 2 and anything thrown while running into 1.
 */
#include "replay/ReplayRun.h"

#include "game/app/GAMESCREEN.h"
#include "game/app/LevelStart.h"
#include "game/app/Main.h"
#include "replay/RideWatcher.h"
#include "replay/ScratchDataDir.h"
#include "replay/StopSignals.h"
#include "runtime/backend/headless/HeadlessBackend.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"

RideResult ReplayRun::play() {
    // Declared first, so the folder outlives the runtime using it.
    ScratchDataDir dataDir;
    rt::RuntimeOptions options;
    options.headless = true;
    options.fps = replay_.fps;
    options.seed = replay_.seed;
    options.dataDir = dataDir.path();
    rt::Runtime runtime(options);

    RideWatcher watcher(replay_.level);
    {
        auto stage = std::make_shared<rt::Stage>();
        stage->setFrameRate(replay_.fps);
        rt::HeadlessOptions headless;
        headless.frames = replay_.frameLimit();
        headless.input = replay_.events;
        headless.screenshots = shots_;
        // The backend reports touch support before the game asks for it.
        rt::HeadlessBackend backend(runtime, *stage, std::move(headless));
        LevelStart start(stage, replay_.level);
        watcher.watch(start.screen());
        // The watcher updates first, so the observer sees the screen after that frame's update.
        backend.setAfterFrame([&](std::uint64_t frame) {
            watcher.afterFrame(frame);
            if (observer_)
                observer_(frame, watcher.screen());
        });
        backend.setStopWhen([&](std::uint64_t frame) {
            return watcher.over() || (stop_ && stop_(frame, watcher.screen()));
        });
        backend.run();
    }
    return watcher.result();
}

int playReplayFile(const std::string& path, std::ostream& out, std::ostream& err,
                   std::vector<rt::ScreenshotRequest> shots) {
    Replay replay;
    try {
        replay = Replay::load(path);
    } catch (const ReplayError& e) {
        err << "bmx: " << e.what() << "\n";
        return 2;
    }
    try {
        // Ctrl+C or SIGTERM ends the ride after its frame; the process then ends by that signal
        // with the scratch folder removed.
        StopSignals signals;
        ReplayRun run(replay);
        run.setScreenshots(std::move(shots));
        run.setStopWhen(
            [](std::uint64_t, const GAMESCREEN&) { return StopSignals::caught() != 0; });
        const RideResult result = run.play();
        // Runs only after play returns, so the result is printed only when no signal was caught.
        signals.raiseCaught();
        out << result.line() << std::endl;
    } catch (const std::exception& e) {
        err << "bmx: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
