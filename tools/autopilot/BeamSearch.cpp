/*
 * Searches for key inputs that reach a goal by growing a beam of game states held as nodes of a
 * ProcessTree. run keeps a stack of beams. For the newest beam it calls expand, which plays
 * tactics from each member's node and drops children the Goal gives no value. It then calls
 * select, which removes duplicates and keeps the best few states per stretch of the level. An
 * empty result backtracks to an older beam with another tactics variant. Every node that leaves
 * the search is released through tree_.drop, and the winning member's Trace chain becomes the
 * replay's key events.
 */
#include "tools/autopilot/BeamSearch.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <set>
#include <tuple>

namespace {

// Level pixels to the next token within which moves are timed more finely.
constexpr double NEAR_TOKEN = 700;

// States that differ in nothing the ride depends on are one state.
auto stateKey(const RideState& s) {
    // Doubles are compared in thousandths: 2.0001 and 2.0004 both round to 2000, so states that
    // close share one key.
    auto q = [](double v) { return std::llround(v * 1000); };
    return std::make_tuple(q(s.x), q(s.y), q(s.speed), q(s.jumpPower), q(s.grav), s.score, s.tokens,
                           s.onGround, s.grinding, s.alive, s.crashes);
}

}  // namespace

BeamSearch::Outcome BeamSearch::run() {
    Outcome outcome;
    // The beams from the oldest kept to the current one, each with the tactics variant to try
    // from it next.
    struct Step {
        std::vector<Member> beam;
        int variant = 0;
    };
    std::vector<Step> path = {{{{tree_.root().id, tree_.root().state, 0, nullptr}}, 0}};
    std::shared_ptr<const Trace> bestTrace;
    std::uint64_t nextReport = 0;
    while (!path.empty()) {
        // The newest beam is always the one expanded, with the variant stored beside it; after a
        // backtrack that is an older beam with its next variant.
        std::vector<Member> beam = select(expand(path.back().beam, path.back().variant, outcome));
        if (beam.empty()) {
            // Step back to the latest beam with tactics left to try.
            while (!path.empty() && ++path.back().variant >= Tactic::VARIANTS) {
                drop(path.back().beam);
                path.pop_back();
            }
            // Past maxBacktracks the search gives up: every kept node is released, reached stays
            // false, and outcome reports the best state of the last nonempty beam.
            if (++outcome.backtracks > settings_.maxBacktracks) {
                for (const Step& step : path)
                    drop(step.beam);
                path.clear();
            }
            continue;
        }
        // select returns the beam sorted by value, so its front is the best state at this depth.
        const Member& best = beam.front();
        if (settings_.verbose && best.state.frame >= nextReport) {
            nextReport = best.state.frame + 500;
            std::cerr << "frame " << best.state.frame << " x " << std::lround(best.state.x) << "/"
                      << std::lround(best.state.finishX) << " score " << best.state.score << "/"
                      << best.state.targetScore << " tokens " << best.state.tokens << "/"
                      << best.state.tokensInLevel << " (" << best.state.tokensBehind
                      << " lost, closeness " << best.state.tokenCloseness << ") beam "
                      << beam.size() << " nodes " << tree_.liveNodes() << " expansions "
                      << outcome.expansions << " backtracks " << outcome.backtracks << "\n";
        }
        outcome.state = best.state;
        bestTrace = best.trace;
        const bool done = goal_.reached(best.state);
        outcome.reached = done;
        path.push_back({std::move(beam), 0});
        // Only the latest history beams stay alive, 16 with the default settings; releasing the
        // oldest one bounds how far a backtrack can reach.
        if (path.size() > settings_.history) {
            drop(path.front().beam);
            path.erase(path.begin());
        }
        if (done || outcome.state.frame >= settings_.maxFrames) {
            for (const Step& step : path)
                drop(step.beam);
            break;
        }
    }
    outcome.events = events(bestTrace);
    return outcome;
}

// Every tactic from every member; the new states that can still lead to the goal.
std::vector<BeamSearch::Member> BeamSearch::expand(const std::vector<Member>& beam, int variant,
                                                   Outcome& outcome) {
    // Variant 0 uses the precise tactics for members within NEAR_TOKEN of the next token; every
    // other variant, and farther members, use that variant's usual candidates.
    const std::vector<Tactic> usual = Tactic::candidates(settings_.stepFrames, variant);
    const std::vector<Tactic> precise = Tactic::precise(settings_.stepFrames);
    std::vector<Member> candidates;
    for (const Member& member : beam) {
        const bool nearToken = member.state.nextTokenAhead < NEAR_TOKEN;
        const std::vector<Tactic>& tactics = variant == 0 && nearToken ? precise : usual;
        const std::vector<ProcessTree::Node> children = tree_.expand(member.id, tactics);
        ++outcome.expansions;
        for (const ProcessTree::Node& child : children) {
            const auto value = goal_.value(child.state);
            // A child the goal gives no value can never lead to it, so its node is released at
            // once.
            if (!value) {
                tree_.drop(child.id);
                continue;
            }
            // The child's trace points at its parent's, so the shared key history is stored once
            // and only this step's keys are new.
            candidates.push_back({child.id, child.state, *value,
                                  std::make_shared<const Trace>(Trace{member.trace, child.sent})});
        }
    }
    return candidates;
}

void BeamSearch::drop(const std::vector<Member>& beam) const {
    for (const Member& member : beam)
        tree_.drop(member.id);
}

std::vector<BeamSearch::Member> BeamSearch::select(std::vector<Member> candidates) const {
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Member& a, const Member& b) { return a.value > b.value; });
    const auto width = static_cast<std::size_t>(settings_.width);
    std::vector<Member> kept;
    std::vector<Member> overflow;  // distinct, but their stretch already has its share
    std::set<decltype(stateKey(RideState{}))> seen;
    std::map<std::pair<long, int>, int> perBucket;
    for (Member& member : candidates) {
        if (!seen.insert(stateKey(member.state)).second) {
            tree_.drop(member.id);
            continue;
        }
        // A bucket is a stretch of the level plus a token count: x 320 with 150-pixel stretches
        // falls in stretch 2.
        const auto bucket = std::make_pair(
            std::lround(std::floor(member.state.x / settings_.bucketPixels)), member.state.tokens);
        // The bucket count rises only while the beam has room, since && stops early once kept is
        // full.
        if (kept.size() < width && perBucket[bucket]++ < settings_.perBucket)
            kept.push_back(std::move(member));
        else
            overflow.push_back(std::move(member));
    }
    for (Member& member : overflow) {
        if (kept.size() < width)
            kept.push_back(std::move(member));
        else
            tree_.drop(member.id);
    }
    // Overflow members can outrank states kept earlier: with width 5 and 2 per bucket, values 10,
    // 9 and 8 in one bucket and 7 in another give 10, 9, 7, 8 until this sort makes 10, 9, 8, 7.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Member& a, const Member& b) { return a.value > b.value; });
    return kept;
}

std::vector<rt::ScriptedInput> BeamSearch::events(const std::shared_ptr<const Trace>& trace) {
    std::vector<const Trace*> chain;
    // The chain runs from the newest step back to the root, so it is walked in reverse to emit
    // keys in the order they were sent.
    for (const Trace* t = trace.get(); t != nullptr; t = t->before.get())
        chain.push_back(t);
    std::vector<rt::ScriptedInput> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const KeyPress& key : (*it)->sent) {
            rt::ScriptedInput event;
            event.frame = key.frame;
            event.kind =
                key.down ? rt::ScriptedInput::Kind::KeyDown : rt::ScriptedInput::Kind::KeyUp;
            event.keyCode = key.code;
            out.push_back(event);
        }
    }
    return out;
}
