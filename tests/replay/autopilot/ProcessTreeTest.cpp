// The planner's process tree on a stand-in game: a counter that lives in each node's process.
#include "tools/autopilot/ProcessTree.h"

#include <gtest/gtest.h>

namespace {

// The stand-in game: each node process has its own copy, moved on by the tactics it plays.
double position = 0;

ProcessTree makeTree() {
    return ProcessTree(
        [] {
            position = 100;
            RideState s;
            s.x = position;
            return s;
        },
        [](const Tactic& tactic, std::vector<KeyPress>* sent) {
            position += tactic.frames;
            sent->push_back({static_cast<std::uint64_t>(position), 38, true});
            RideState s;
            s.x = position;
            return s;
        },
        2);
}

Tactic stretch(int frames) {
    Tactic t;
    t.frames = frames;
    return t;
}

TEST(ProcessTree, ChildrenGoOnFromTheirParentsStateEachInItsOwnProcess) {
    ProcessTree tree = makeTree();
    EXPECT_EQ(tree.root().state.x, 100);
    // More tactics than workers: the node forks them a few at a time, the order is kept.
    const auto first = tree.expand(tree.root().id, {stretch(1), stretch(2), stretch(3)});
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].state.x, 101);
    EXPECT_EQ(first[1].state.x, 102);
    EXPECT_EQ(first[2].state.x, 103);
    ASSERT_EQ(first[2].sent.size(), 1u);
    EXPECT_EQ(first[2].sent[0].frame, 103u);
    EXPECT_EQ(position, 0) << "the planner's own process never plays";

    // A dropped parent leaves its children playable; a grandchild starts from its own parent.
    tree.drop(tree.root().id);
    tree.drop(first[0].id);
    const auto second = tree.expand(first[2].id, {stretch(10)});
    EXPECT_EQ(second[0].state.x, 113);
    const auto again = tree.expand(first[1].id, {stretch(10)});
    EXPECT_EQ(again[0].state.x, 112);
    EXPECT_EQ(tree.liveNodes(), 4u);

    EXPECT_THROW(tree.expand(first[0].id, {stretch(1)}), std::logic_error);
}

}  // namespace
