/*
 * Plans a replay by lookahead in forked copies of this process. plan scores each of five moves,
 * each followed by each of two fixed key patterns, in a child made by fork, so the parent's game
 * is untouched, and reads the value back through a pipe. It then applies the best move and runs
 * settings_.step real frames. Moves and rollout keys become pending_ entries with target frames;
 * stepFrame delivers the ones due through pressKey, which posts them to the stage and logs them.
 * The log becomes the Replay's input script.
 */
#include "tools/autopilot/Planner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "app/replay/startLevel.h"
#include "game/ride/GAMESCREEN.h"
#include "game/ride/biker.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"

namespace {

constexpr std::uint32_t KEY_JUMP = 38;
constexpr std::uint32_t KEY_PEDAL = 32;
// Values form tiers: any crashed state ranks below any live one, and a closed screen above both.
constexpr double DEAD = -1e12;
constexpr double FINISHED = 1e12;
// Parallel rollouts; the machine is shared.
constexpr int WORKERS = 2;

}  // namespace

Planner::Planner(Settings settings) : settings_(settings) {
    rt::RuntimeOptions options;
    options.headless = true;
    options.fps = settings_.fps;
    options.seed = settings_.seed;
    // The data directory is made per process from its id.
    options.dataDir =
        std::filesystem::temp_directory_path() / ("bmx-autopilot-" + std::to_string(::getpid()));
    runtime_ = std::make_unique<rt::Runtime>(options);
    stage_ = std::make_shared<rt::Stage>();
    stage_->setFrameRate(settings_.fps);
    start_ = std::make_unique<LevelStart>(stage_, settings_.level);
    loop_ = std::make_unique<rt::FrameLoop>(*runtime_);
}

Planner::~Planner() {
    start_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(runtime_->dataDir(), ignored);
}

void Planner::pressKey(std::uint32_t code, bool down, std::vector<rt::ScriptedInput>* log) {
    rt::Stage* stage = stage_.get();
    runtime_->mainQueue().post([stage, code, down] {
        const std::uint32_t charCode = code == KEY_PEDAL ? KEY_PEDAL : 0;
        if (down)
            stage->injectKeyDown(code, charCode);
        else
            stage->injectKeyUp(code, charCode);
    });
    // Rollouts pass no log, so only keys of the real ride are recorded; frame_ + 1 is the frame
    // about to run, since stepFrame calls this before advancing frame_.
    if (log) {
        rt::ScriptedInput event;
        event.frame = frame_ + 1;
        event.kind = down ? rt::ScriptedInput::Kind::KeyDown : rt::ScriptedInput::Kind::KeyUp;
        event.keyCode = code;
        log->push_back(event);
    }
}

// Delivers the key events due this frame, then runs the frame.
void Planner::stepFrame(std::vector<rt::ScriptedInput>* log) {
    const std::uint64_t next = frame_ + 1;
    // Only entries for exactly the next frame are delivered; later ones wait in pending_.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->frame == next) {
            pressKey(it->code, it->down, log);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    loop_->tick();
    frame_ = next;
    const GAMESCREEN& screen = *start_->screen();
    if (wasAlive_ && !screen.riderAlive())
        ++crashes_;
    wasAlive_ = screen.riderAlive();
}

// The log argument goes unused: keys are logged when stepFrame delivers them. The jump's press and
// release fall on consecutive frames, jumpDelay frames after the given one.
void Planner::apply(const Move& move, std::uint64_t frame, std::vector<rt::ScriptedInput>*) {
    if (move.pedal) {
        pending_.push_back({frame, KEY_PEDAL, true});
        pending_.push_back({frame, KEY_PEDAL, false});
    }
    if (move.jump) {
        pending_.push_back({frame + move.jumpDelay, KEY_JUMP, true});
        pending_.push_back({frame + move.jumpDelay + 1, KEY_JUMP, false});
    }
}

double Planner::value() const {
    const GAMESCREEN& screen = *start_->screen();
    // Among crashed states, a later crash scores higher, but every one stays near DEAD.
    if (crashes_ > 0)
        return DEAD + frame_;
    if (screen.destroyed())
        return FINISHED + screen.currentScore() + 1000.0 * screen.tokens() - frame_;
    const biker* bike = screen.bike();
    const double x = bike ? bike->wheelBack()->x() : 0.0;
    const double finishing = screen.countingDown() ? 1e9 : 0.0;
    return finishing + x + 5.0 * screen.currentScore() + 1500.0 * screen.tokens();
}

// Runs in a forked child: the move, then the rollout, then the state's value.
double Planner::evaluate(const Move& move, const Rollout& rollout) {
    apply(move, frame_ + 1, nullptr);
    for (std::size_t i = 0; i < rollout.size() && !start_->screen()->destroyed(); ++i) {
        // Bit 1 of a rollout entry taps pedal; bit 2 presses jump, released one frame later.
        if (rollout[i] & 1) {
            pending_.push_back({frame_ + 1, KEY_PEDAL, true});
            pending_.push_back({frame_ + 1, KEY_PEDAL, false});
        }
        if (rollout[i] & 2) {
            pending_.push_back({frame_ + 1, KEY_JUMP, true});
            pending_.push_back({frame_ + 2, KEY_JUMP, false});
        }
        stepFrame(nullptr);
        if (crashes_ > 0)
            break;
    }
    return value();
}

Replay Planner::plan() {
    const std::vector<Move> moves = {
        {}, {true, false, 0}, {false, true, 0}, {true, true, 0}, {false, true, 4},
    };
    const int h = settings_.horizon;
    std::vector<Rollout> rollouts;
    {
        Rollout pedal(h, 0);
        // With horizon 60, pedal is tapped at 0, 10, ..., 50, and hop adds jumps at 5, 25 and 45.
        for (int i = 0; i < h; i += 10)
            pedal[i] = 1;
        rollouts.push_back(pedal);
        Rollout hop = pedal;
        for (int i = 5; i < h; i += 20)
            hop[i] |= 2;
        rollouts.push_back(hop);
    }

    std::vector<rt::ScriptedInput> log;
    while (!start_->screen()->destroyed() && frame_ < settings_.maxFrames) {
        // Every move with every rollout, WORKERS children at a time.
        struct Job {
            std::size_t move;
            pid_t pid;
            int fd;
        };
        std::vector<double> best(moves.size(), -std::numeric_limits<double>::infinity());
        std::vector<std::pair<std::size_t, std::size_t>> tasks;
        for (std::size_t m = 0; m < moves.size(); ++m)
            for (std::size_t r = 0; r < rollouts.size(); ++r)
                tasks.emplace_back(m, r);
        std::vector<Job> running;
        auto collect = [&](const Job& job) {
            // A child that fails to report scores DEAD * 2, below every crashed state.
            double v = DEAD * 2;
            if (::read(job.fd, &v, sizeof v) != static_cast<ssize_t>(sizeof v))
                v = DEAD * 2;
            ::close(job.fd);
            ::waitpid(job.pid, nullptr, 0);
            // A move's score is the best over its rollouts.
            best[job.move] = std::max(best[job.move], v);
        };
        for (const auto& [m, r] : tasks) {
            // With WORKERS 2, the oldest running child is collected before another is forked.
            if (static_cast<int>(running.size()) == WORKERS) {
                collect(running.front());
                running.erase(running.begin());
            }
            int fds[2];
            if (::pipe(fds) != 0)
                throw std::runtime_error("autopilot: pipe failed");
            const pid_t pid = ::fork();
            if (pid < 0)
                throw std::runtime_error("autopilot: fork failed");
            if (pid == 0) {
                ::close(fds[0]);
                // The child runs on its own copy of the game, writes its value and leaves through
                // _exit, so the parent's destructors never run there.
                const double v = evaluate(moves[m], rollouts[r]);
                [[maybe_unused]] auto written = ::write(fds[1], &v, sizeof v);
                ::_exit(0);
            }
            ::close(fds[1]);
            running.push_back({m, pid, fds[0]});
        }
        for (const Job& job : running)
            collect(job);

        // max_element takes the first of equal scores, so ties go to the move earlier in the list.
        const std::size_t chosen =
            static_cast<std::size_t>(std::max_element(best.begin(), best.end()) - best.begin());
        apply(moves[chosen], frame_ + 1, &log);
        for (int i = 0; i < settings_.step && !start_->screen()->destroyed(); ++i)
            stepFrame(&log);
    }

    Replay replay;
    replay.level = settings_.level;
    replay.fps = settings_.fps;
    replay.seed = settings_.seed;
    replay.events = rt::InputScript(std::move(log));
    replay.frames = frame_ + 1;
    return replay;
}
