#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/backend/headless/InputScript.h"
#include "tools/autopilot/Goal.h"
#include "tools/autopilot/ProcessTree.h"

// Beam search over the game's own states: from each of the best `width` states it tries every
// candidate tactic, keeps the best distinct new states (a few per stretch of the level, so the
// beam does not collapse onto one line) and stops when a state reaches the goal. When every new
// state is lost, it steps back to an earlier beam (kept alive for that) and tries other tactics
// there.
class BeamSearch {
  public:
    struct Settings {
        int width = 5;
        int stepFrames = 40;
        int perBucket = 2;          // states kept per stretch of the level and token count
        double bucketPixels = 150;  // length of a stretch
        std::uint64_t maxFrames = 17000;
        std::size_t history = 16;  // earlier beams kept alive to step back to
        int maxBacktracks = 60;
        bool verbose = false;
    };
    struct Outcome {
        bool reached = false;
        RideState state;  // the reached state, or the best one at the end
        std::vector<rt::ScriptedInput> events;
        std::uint64_t expansions = 0;
        int backtracks = 0;
    };

    BeamSearch(ProcessTree& tree, const Goal& goal, Settings settings)
        : tree_(tree), goal_(goal), settings_(settings) {}

    Outcome run();

  private:
    // The inputs that led to a state: a chain shared by the states that branch from it.
    struct Trace {
        std::shared_ptr<const Trace> before;
        std::vector<KeyPress> sent;
    };
    struct Member {
        ProcessTree::NodeId id = 0;
        RideState state;
        double value = 0;
        std::shared_ptr<const Trace> trace;
    };

    std::vector<Member> expand(const std::vector<Member>& beam, int variant, Outcome& outcome);
    std::vector<Member> select(std::vector<Member> candidates) const;
    void drop(const std::vector<Member>& beam) const;
    static std::vector<rt::ScriptedInput> events(const std::shared_ptr<const Trace>& trace);

    ProcessTree& tree_;
    const Goal& goal_;
    Settings settings_;
};
