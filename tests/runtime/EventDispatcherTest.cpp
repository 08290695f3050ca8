/*
 * Tests EventDispatcher on its own through Node, whose only link to other nodes is an eventParent
 * override that returns its parent. The expected logs show the dispatch order: capture listeners
 * from the root down, then the target's own listeners, then bubble listeners back up when the
 * event bubbles. The tests cover that order, stopping propagation, priority, and listener changes
 * made during a dispatch. They also cover removal by an equal bound member or a returned handle,
 * preventDefault, and reuse of one Event across dispatches.
 */
#include "runtime/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A minimal chain of dispatchers standing in for display-list parents.
class Node : public rt::EventDispatcher {
  public:
    // parent_ is not owned; each test declares parents before children, so the parents outlive
    // them.
    explicit Node(Node* parent = nullptr) : parent_(parent) {}

  protected:
    // The parent returned here is the next step of the capture and bubble path; the root's null
    // parent makes it the top.
    EventDispatcher* eventParent() const override { return parent_; }

  private:
    Node* parent_;
};

struct Recorder {
    std::vector<std::string> calls;
    // Each entry reads name:phase; the listener captures this, so the Recorder must outlive any
    // dispatch that can reach it.
    rt::Listener make(const std::string& name) {
        return rt::Listener([this, name](rt::Event& e) {
            calls.push_back(name + ":" + std::to_string(static_cast<int>(e.eventPhase())));
        });
    }
};

TEST(EventDispatcher, CaptureTargetBubbleOrder) {
    auto root = std::make_shared<Node>();
    auto mid = std::make_shared<Node>(root.get());
    auto leaf = std::make_shared<Node>(mid.get());
    Recorder r;
    root->addEventListener("x", r.make("root-capture"), true);
    mid->addEventListener("x", r.make("mid-capture"), true);
    leaf->addEventListener("x", r.make("leaf-capture"), true);  // not called at target
    leaf->addEventListener("x", r.make("leaf"));
    mid->addEventListener("x", r.make("mid"));
    root->addEventListener("x", r.make("root"));

    rt::Event bubbling("x", true);
    leaf->dispatchEvent(bubbling);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"root-capture:1", "mid-capture:1", "leaf:2",
                                                 "mid:3", "root:3"}));

    r.calls.clear();
    rt::Event plain("x", false);
    leaf->dispatchEvent(plain);
    // Without bubbling, the capture phase still runs on the ancestors and only the phase-3 calls
    // drop out.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"root-capture:1", "mid-capture:1", "leaf:2"}));
}

TEST(EventDispatcher, StopPropagationFinishesCurrentNode) {
    auto root = std::make_shared<Node>();
    auto leaf = std::make_shared<Node>(root.get());
    Recorder r;
    // stopPropagation lets the other listeners on leaf finish but keeps the event from reaching
    // root.
    leaf->addEventListener("x", [](rt::Event& e) { e.stopPropagation(); });
    leaf->addEventListener("x", r.make("leaf-second"));
    root->addEventListener("x", r.make("root"));
    rt::Event e("x", true);
    leaf->dispatchEvent(e);
    EXPECT_EQ(r.calls, std::vector<std::string>{"leaf-second:2"});

    r.calls.clear();
    auto other = std::make_shared<Node>();
    // stopImmediatePropagation also skips the remaining listeners on the same node.
    other->addEventListener("y", [](rt::Event& event) { event.stopImmediatePropagation(); });
    other->addEventListener("y", r.make("never"));
    rt::Event y("y");
    other->dispatchEvent(y);
    EXPECT_TRUE(r.calls.empty());
}

TEST(EventDispatcher, PriorityThenRegistrationOrder) {
    Node n;
    Recorder r;
    n.addEventListener("x", r.make("a"));
    // Priority 5 beats the default, while a and b, at equal priority, keep their registration
    // order.
    n.addEventListener("x", r.make("high"), false, 5);
    n.addEventListener("x", r.make("b"));
    rt::Event e("x");
    n.dispatchEvent(e);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"high:2", "a:2", "b:2"}));
}

TEST(EventDispatcher, DispatchUsesSnapshotOfListeners) {
    Node n;
    int added = 0, removed = 0;
    rt::Listener late([&](rt::Event&) { ++added; });
    rt::Listener victim([&](rt::Event&) { ++removed; });
    // This listener adds late and removes victim in the middle of the dispatch; the expected
    // counts show the set of listeners fixed at the start of the dispatch decides who is called.
    n.addEventListener("x", [&](rt::Event&) {
        n.addEventListener("x", late);
        n.removeEventListener("x", victim);
    });
    n.addEventListener("x", victim);
    rt::Event e("x");
    n.dispatchEvent(e);
    EXPECT_EQ(added, 0);    // added during the dispatch: not called by it
    EXPECT_EQ(removed, 1);  // removed during the dispatch: still called by it
    n.dispatchEvent(e);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(removed, 1);
}

struct Handler {
    int count = 0;
    void onEvent(rt::Event&) { ++count; }
};

TEST(EventDispatcher, RemovalByBoundMemberOrHandle) {
    Node n;
    Handler h;
    n.addEventListener("x", rt::Listener::bind(&h, &Handler::onEvent));
    // The same binding registered twice is one registration.
    n.addEventListener("x", rt::Listener::bind(&h, &Handler::onEvent));
    rt::Event e("x");
    n.dispatchEvent(e);
    EXPECT_EQ(h.count, 1);
    // Removal matches a binding of the same object and member, made anew here.
    n.removeEventListener("x", rt::Listener::bind(&h, &Handler::onEvent));
    EXPECT_FALSE(n.hasEventListener("x"));

    auto handle = n.addEventListener("x", [&](rt::Event&) { ++h.count; });
    // A lambda listener is removed through the handle addEventListener returned.
    n.removeEventListener(handle);
    n.dispatchEvent(e);
    EXPECT_EQ(h.count, 1);
}

TEST(EventDispatcher, PreventDefaultOnlyOnCancelable) {
    Node n;
    n.addEventListener("x", [](rt::Event& e) { e.preventDefault(); });
    rt::Event cancelable("x", false, true);
    rt::Event fixed("x");
    // dispatchEvent returns false only when a listener called preventDefault on a cancelable
    // event; on fixed the call has no effect.
    EXPECT_FALSE(n.dispatchEvent(cancelable));
    EXPECT_TRUE(n.dispatchEvent(fixed));
}

// An event nobody on its path listens for ends as any dispatch leaves it, even one reused after
// a prevented dispatch; a listener that joins later anywhere on the path is reached at once.
TEST(EventDispatcher, EventWithNoListenerOnItsPath) {
    Node root;
    Node middle(&root);
    Node leaf(&middle);
    Node other;
    other.addEventListener("x", [](rt::Event& e) { e.preventDefault(); });
    rt::Event event("x", true, true);
    EXPECT_FALSE(other.dispatchEvent(event));

    EXPECT_TRUE(leaf.dispatchEvent(event));
    // After a dispatch that reached no listener, target stays set while currentTarget and phase
    // are cleared.
    EXPECT_EQ(event.target(), &leaf);
    EXPECT_EQ(event.currentTarget(), nullptr);
    EXPECT_EQ(event.eventPhase(), rt::EventPhase::None);

    Recorder r;
    root.addEventListener("x", r.make("rootCapture"), true);
    middle.addEventListener("x", r.make("middle"));
    leaf.dispatchEvent(event);
    // root's capture listener runs in phase 1 and middle's bubble listener in phase 3; leaf has no
    // listener of its own.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"rootCapture:1", "middle:3"}));
}

}  // namespace
