#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/autopilot/RideState.h"
#include "tools/autopilot/Tactic.h"

// Game states kept as live processes. Every node of the tree is a process paused on its
// connection to the planner (this process); to try moves from a node, the planner asks it to
// fork one child per input plan: each child plays its plan, reports the state it reached and
// pauses in turn as a new node. A node ends when the planner drops it (closes its connection)
// or when the planner goes. At most `workers` children of a node play at the same time, and the
// planner expands one node at a time.
class ProcessTree {
  public:
    using NodeId = std::uint64_t;
    // Run in the first node: builds the game and tells its state.
    using Start = std::function<RideState()>;
    // Run in a new child: plays the tactic from the state it was forked in and adds the keys
    // it sent.
    using Play = std::function<RideState(const Tactic&, std::vector<KeyPress>*)>;

    struct Node {
        NodeId id = 0;
        RideState state;
        std::vector<KeyPress> sent;  // the keys that led here from the parent
    };

    ProcessTree(Start start, Play play, int workers);
    ~ProcessTree();
    ProcessTree(const ProcessTree&) = delete;
    ProcessTree& operator=(const ProcessTree&) = delete;

    const Node& root() const { return root_; }
    // One new node per tactic, in the tactics' order, each from `parent` (which stays).
    std::vector<Node> expand(NodeId parent, const std::vector<Tactic>& tactics);
    // Ends the node's process; its children live on.
    void drop(NodeId id);
    std::size_t liveNodes() const { return connections_.size(); }

  private:
    [[noreturn]] void serve(int connection);
    [[noreturn]] void report(NodeId id, const RideState& state, const std::vector<KeyPress>& sent,
                             int doneFd);
    Node accept();

    Play play_;
    int workers_;
    std::string address_;  // abstract socket name
    int listener_ = -1;
    NodeId nextId_ = 0;
    Node root_;
    std::map<NodeId, int> connections_;
};
