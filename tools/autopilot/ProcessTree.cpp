/*
 * Keeps game states alive as paused forked processes and talks to them over an abstract-namespace
 * SOCK_SEQPACKET socket. The constructor forks the root node, which runs `start` and reports. Each
 * node sends one fixed-size Report on a fresh connection, then waits in serve for Orders on that
 * same connection. expand sends one Order to a parent node and accepts one Report per child,
 * putting them back into tactic order by id; drop closes a node's connection so its serve loop
 * exits. Ids come from nextId_, and connections_ maps each live node's id to its open connection.
 */
#include "tools/autopilot/ProcessTree.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <memory>
#include <stdexcept>

namespace {

// The planner's order to a node: fork one child per plan.
struct Order {
    // Only the first `count` entries of ids and tactics are used; expand refuses more tactics than
    // the arrays hold.
    std::uint32_t count = 0;
    ProcessTree::NodeId ids[24];
    Tactic tactics[24];
};

// Sent whole as one packet, so its size is fixed; keys beyond MAX_KEYS are cut off by report,
// which then marks the state failed.
struct Report {
    static constexpr std::size_t MAX_KEYS = 256;
    ProcessTree::NodeId id = 0;
    RideState state;
    std::uint32_t keyCount = 0;
    KeyPress keys[MAX_KEYS];
};

// Two minutes; accept throws when no game process reports within this time.
constexpr int REPORT_TIMEOUT_MS = 120000;

// sun_path[0] stays zero from the value-initialisation, which puts the name in the abstract
// namespace; the length counts only the header, that zero byte and the name, so no terminating
// zero becomes part of the name.
sockaddr_un socketAddress(const std::string& name, socklen_t* length) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Abstract name: a leading zero byte, no file left behind.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    *length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return address;
}

// Appends the text for the errno of the call that just failed.
void fail(const std::string& what) {
    throw std::runtime_error("autopilot: " + what + ": " + std::strerror(errno));
}

}  // namespace

// Order matters: the listener must be bound and listening before the root is forked, or the root's
// connect would fail.
ProcessTree::ProcessTree(Start start, Play play, int workers)
    : play_(std::move(play)), workers_(workers) {
    // Nodes are reaped by the kernel, also those whose parent node went first.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    ::signal(SIGCHLD, SIG_IGN);
    // The pid in the name keeps planners running side by side from sharing one socket.
    address_ = "bmx-autopilot-" + std::to_string(::getpid());
    listener_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (listener_ < 0)
        fail("socket");
    socklen_t length = 0;
    const sockaddr_un address = socketAddress(address_, &length);
    if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), length) != 0)
        fail("bind");
    if (::listen(listener_, 64) != 0)
        fail("listen");

    // Flushing before fork keeps buffered output from being written twice, once by each process.
    std::cout.flush();
    const pid_t pid = ::fork();
    if (pid < 0)
        fail("fork");
    // The child closes its copy of the listener, builds the game and reports under id 0 (nextId_
    // is still 0 here); report never returns.
    if (pid == 0) {
        ::close(listener_);
        RideState state;
        try {
            state = start();
        } catch (const std::exception& e) {
            std::cerr << "autopilot: " << e.what() << "\n";
            state.failed = true;
        }
        // -1 because the root has no parent node waiting on a done pipe.
        report(nextId_, state, {}, -1);
    }
    // The planner waits for the root's report; nextId_ then moves past 0 so the first expand hands
    // out id 1.
    root_ = accept();
    ++nextId_;
    if (root_.state.failed)
        throw std::runtime_error("autopilot: the game did not start");
}

// Closing each connection makes that node's recv return 0, so it exits.
ProcessTree::~ProcessTree() {
    for (const auto& [id, fd] : connections_)
        ::close(fd);
    ::close(listener_);
    ::signal(SIGCHLD, SIG_DFL);
}

// In a node: connects to the planner, sends its state and waits for orders.
void ProcessTree::report(NodeId id, const RideState& state, const std::vector<KeyPress>& sent,
                         int doneFd) {
    // Runs in the node process. A failure before the report is sent ends the process, and the
    // planner then gets no report from it.
    const int connection = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    socklen_t length = 0;
    const sockaddr_un address = socketAddress(address_, &length);
    if (connection < 0 ||
        ::connect(connection, reinterpret_cast<const sockaddr*>(&address), length) != 0)
        ::_exit(1);
    auto message = std::make_unique<Report>();
    message->id = id;
    message->state = state;
    // With more than MAX_KEYS keys only the first MAX_KEYS are sent, and the failed flag tells the
    // planner the list is incomplete.
    if (sent.size() > Report::MAX_KEYS)
        message->state.failed = true;
    message->keyCount = static_cast<std::uint32_t>(std::min(sent.size(), Report::MAX_KEYS));
    std::copy_n(sent.begin(), message->keyCount, message->keys);
    if (::send(connection, message.get(), sizeof *message, MSG_NOSIGNAL) != sizeof *message)
        ::_exit(1);
    // After the report is out, one byte on doneFd tells the parent node's serve loop that this
    // child has finished playing, which frees a worker slot.
    if (doneFd >= 0) {
        const char done = 1;
        [[maybe_unused]] auto written = ::write(doneFd, &done, 1);
        ::close(doneFd);
    }
    // The node then pauses in serve on this connection and waits for its own orders.
    serve(connection);
}

void ProcessTree::serve(int connection) {
    for (;;) {
        Order order;
        const ssize_t n = ::recv(connection, &order, sizeof order, 0);
        // 0 means the planner closed this connection, through drop or by exiting.
        if (n <= 0)
            ::_exit(0);  // dropped, or the planner is gone
        // One pipe for all children of this order; each writes one byte once it has reported.
        int done[2];
        if (::pipe(done) != 0)
            ::_exit(1);
        std::uint32_t running = 0;
        for (std::uint32_t i = 0; i < order.count; ++i) {
            char byte = 0;
            // With workers_ children running, a byte must be read before the next fork. For
            // example, with 3 workers and 8 tactics, three are forked at once and each later fork
            // waits for one of them to finish.
            if (running == static_cast<std::uint32_t>(workers_) && ::read(done[0], &byte, 1) == 1)
                --running;
            const pid_t pid = ::fork();
            if (pid < 0)
                ::_exit(1);
            // The child plays from the state this node is paused in, since fork copied it. It
            // closes its copy of the node's connection and the pipe's read end.
            if (pid == 0) {
                ::close(connection);
                ::close(done[0]);
                RideState state;
                std::vector<KeyPress> sent;
                try {
                    state = play_(order.tactics[i], &sent);
                } catch (const std::exception& e) {
                    std::cerr << "autopilot: " << e.what() << "\n";
                    state.failed = true;
                }
                report(order.ids[i], state, sent, done[1]);
            }
            ++running;
        }
        ::close(done[1]);
        char byte = 0;
        // Every child of this order finishes before the next order is read, so at most workers_
        // children of this node play at once.
        while (running > 0 && ::read(done[0], &byte, 1) == 1)
            --running;
        ::close(done[0]);
    }
}

// Takes whichever report arrives first, from any process, and keeps its connection under the
// reported id.
ProcessTree::Node ProcessTree::accept() {
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, REPORT_TIMEOUT_MS) != 1)
        throw std::runtime_error("autopilot: a game process did not report");
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0)
        fail("accept");
    auto message = std::make_unique<Report>();
    // SEQPACKET keeps message boundaries, so a whole Report arrives in one recv and anything
    // shorter is rejected.
    if (::recv(connection, message.get(), sizeof *message, 0) != sizeof *message) {
        ::close(connection);
        throw std::runtime_error("autopilot: a game process sent a short report");
    }
    connections_[message->id] = connection;
    return {message->id, message->state,
            std::vector<KeyPress>(message->keys, message->keys + message->keyCount)};
}

std::vector<ProcessTree::Node> ProcessTree::expand(NodeId parent,
                                                   const std::vector<Tactic>& tactics) {
    const auto found = connections_.find(parent);
    if (found == connections_.end())
        throw std::logic_error("autopilot: expanding a node that is gone");
    Order order;
    if (tactics.size() > std::size(order.tactics))
        throw std::invalid_argument("autopilot: too many tactics for one node");
    order.count = static_cast<std::uint32_t>(tactics.size());
    // Reports arrive in whatever order the children finish, so each new id is mapped back to its
    // tactic's index.
    std::map<NodeId, std::size_t> slot;
    for (std::size_t i = 0; i < tactics.size(); ++i) {
        order.ids[i] = nextId_++;
        order.tactics[i] = tactics[i];
        slot[order.ids[i]] = i;
    }
    // MSG_NOSIGNAL turns a vanished node into a send error instead of SIGPIPE.
    if (::send(found->second, &order, sizeof order, MSG_NOSIGNAL) != sizeof order)
        fail("send");
    std::vector<Node> children(tactics.size());
    // Accepts exactly one report per tactic. The planner expands one node at a time, so every
    // report arriving here belongs to this expansion.
    for (std::size_t k = 0; k < tactics.size(); ++k) {
        Node node = accept();
        children[slot.at(node.id)] = node;
    }
    return children;
}

// An unknown id is ignored. Closing the connection makes the node's serve loop exit; its children
// keep their own connections and live on.
void ProcessTree::drop(NodeId id) {
    const auto found = connections_.find(id);
    if (found == connections_.end())
        return;
    ::close(found->second);
    connections_.erase(found);
}
