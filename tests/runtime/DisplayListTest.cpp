/*
 * Exercises the display list built from Sprite, Shape and Stage. It covers child ordering and
 * index operations, reparenting, and the error IDs and messages for invalid calls. It also covers
 * stage-entry and stage-exit events over a whole subtree, capture and bubble dispatch along parent
 * links, and the rule of one Stage at a time. The helpers names and named turn child lists into
 * plain strings for comparison. Events are checked through logs of strings filled by listeners and
 * compared against the exact expected order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Errors.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

namespace {

using rt::Event;
using rt::Sprite;

// Child names in display order, index 0 first.
std::vector<std::string> names(const rt::DisplayObjectContainer& c) {
    std::vector<std::string> out;
    for (const auto& child : c.children())
        out.push_back(child->name());
    return out;
}

std::shared_ptr<Sprite> named(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    return s;
}

TEST(DisplayList, ChildOrderAndIndexOperations) {
    auto box = std::make_shared<Sprite>();
    auto a = box->addChild(named("a"));
    auto b = box->addChild(named("b"));
    // addChildAt with index 0 inserts below the existing children, giving c, a, b.
    box->addChildAt(named("c"), 0);
    EXPECT_EQ(names(*box), (std::vector<std::string>{"c", "a", "b"}));

    // Moving a to the last index shifts b down to index 1.
    box->setChildIndex(a, 2);
    EXPECT_EQ(names(*box), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(box->getChildIndex(b), 1);
    EXPECT_EQ(box->getChildByName("a"), a);
    // An unknown name gives null rather than an error.
    EXPECT_EQ(box->getChildByName("zzz"), nullptr);

    // Adding an existing child again moves it to the top without duplicating it.
    box->addChild(box->getChildAt(0));
    EXPECT_EQ(names(*box), (std::vector<std::string>{"b", "a", "c"}));

    // removeChildAt returns the removed child and clears its parent.
    EXPECT_EQ(box->removeChildAt(0), b);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(box->numChildren(), 2);
}

TEST(DisplayList, ReparentingRemovesFromOldParentWithEvents) {
    auto first = std::make_shared<Sprite>();
    auto second = std::make_shared<Sprite>();
    auto child = first->addChild(named("kid"));
    std::vector<std::string> log;
    // Both listeners read child->parent() to show where the child is when each event is sent.
    child->addEventListener(Event::REMOVED, [&](Event& e) {
        // Sent while the child is still in its old parent.
        log.push_back(std::string("removed from ") +
                      (child->parent() == first.get() ? "first" : "?"));
        (void)e;
    });
    child->addEventListener(Event::ADDED, [&](Event&) {
        log.push_back(std::string("added to ") +
                      (child->parent() == second.get() ? "second" : "?"));
    });

    second->addChild(child);
    EXPECT_EQ(log, (std::vector<std::string>{"removed from first", "added to second"}));
    EXPECT_EQ(first->numChildren(), 0);
    EXPECT_EQ(child->parent(), second.get());
}

TEST(DisplayList, ErrorsCarryTheRuntimeMessages) {
    auto outer = std::make_shared<Sprite>();
    auto inner = outer->addChild(std::make_shared<Sprite>());
    auto stranger = std::make_shared<Sprite>();

    // Adding a container to itself is rejected, as is adding an ancestor into its own descendant
    // (error 2150).
    EXPECT_THROW(outer->addChild(outer), rt::ArgumentError);
    try {
        inner->addChild(outer);
        FAIL();
    } catch (const rt::ArgumentError& e) {
        EXPECT_EQ(e.errorID(), 2150);
    }
    try {
        outer->removeChild(stranger);
        FAIL();
    } catch (const rt::ArgumentError& e) {
        EXPECT_STREQ(e.what(),
                     "Error #2025: The supplied DisplayObject must be a child of the caller.");
    }
    // outer has one child, so index 1 is out of range, as is inserting at 5.
    EXPECT_THROW(outer->getChildAt(1), rt::RangeError);
    EXPECT_THROW(outer->addChildAt(stranger, 5), rt::RangeError);
    // A null child gives a TypeError, not an ArgumentError.
    EXPECT_THROW(outer->addChild(std::shared_ptr<Sprite>()), rt::TypeError);
}

TEST(DisplayList, StageEventsReachTheWholeSubtreeParentFirst) {
    auto stage = std::make_shared<rt::Stage>();
    auto top = named("top");
    auto mid = top->addChild(named("mid"));
    auto leaf = mid->addChild(std::make_shared<rt::Shape>());
    leaf->setName("leaf");
    std::vector<std::string> log;
    for (rt::DisplayObject* o :
         {static_cast<rt::DisplayObject*>(top.get()), static_cast<rt::DisplayObject*>(mid.get()),
          static_cast<rt::DisplayObject*>(leaf.get())}) {
        // The target check below logs only events aimed at o itself, so each entry names the
        // object the event was sent for.
        for (const char* type : {Event::ADDED_TO_STAGE, Event::REMOVED_FROM_STAGE, Event::ADDED}) {
            o->addEventListener(type, [&log, o](Event& e) {
                if (e.target() == o)
                    log.push_back(e.type() + ":" + o->name());
            });
        }
    }

    stage->addChild(top);
    // ADDED goes only to the child actually added, while addedToStage reaches every object in its
    // subtree, parent before child.
    EXPECT_EQ(log, (std::vector<std::string>{"added:top", "addedToStage:top", "addedToStage:mid",
                                             "addedToStage:leaf"}));
    EXPECT_EQ(leaf->stage(), stage.get());
    // root() is the top object under the stage, and null once the object is off the stage.
    EXPECT_EQ(leaf->root(), top.get());

    log.clear();
    stage->removeChild(top);
    EXPECT_EQ(log, (std::vector<std::string>{"removedFromStage:top", "removedFromStage:mid",
                                             "removedFromStage:leaf"}));
    EXPECT_EQ(leaf->stage(), nullptr);
    EXPECT_EQ(leaf->root(), nullptr);

    // Off the stage, only ADDED goes out.
    log.clear();
    auto other = named("other");
    other->addChild(top);
    EXPECT_EQ(log, (std::vector<std::string>{"added:top"}));
}

TEST(DisplayList, ListenerMayRemoveTheChildDuringAddedToStage) {
    auto stage = std::make_shared<rt::Stage>();
    auto parent = stage->addChild(named("p"));
    auto a = named("a");
    auto b = a->addChild(named("b"));
    int bEvents = 0;
    // The listener on a removes a from the stage before b's turn, so b is never told it was added.
    a->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { parent->removeChild(a); });
    b->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { ++bEvents; });
    parent->addChild(a);
    // b left the stage with a before its turn came.
    EXPECT_EQ(bEvents, 0);
    EXPECT_EQ(parent->numChildren(), 0);
}

TEST(DisplayList, CaptureAndBubbleFollowTheDisplayList) {
    auto root = named("root");
    auto mid = root->addChild(named("mid"));
    auto leaf = mid->addChild(named("leaf"));
    std::vector<std::string> log;
    auto rec = [&log](const std::string& tag) {
        return rt::Listener([&log, tag](Event& e) {
            // Phases are logged as numbers: 1 for capture, 2 at the target, 3 while bubbling.
            log.push_back(tag + ":" + std::to_string(static_cast<int>(e.eventPhase())));
        });
    };
    root->addEventListener("ping", rec("root-capture"), true);
    mid->addEventListener("ping", rec("mid"));
    root->addEventListener("ping", rec("root"));
    // Re-entrant: a listener dispatching another event during the first one.
    leaf->addEventListener("ping", [&](Event&) {
        log.push_back("leaf");
        Event inner("pong", true);
        leaf->dispatchEvent(inner);
    });
    root->addEventListener("pong", rec("root-pong"));

    Event e("ping", true);
    leaf->dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"root-capture:1", "leaf", "root-pong:3", "mid:3",
                                             "root:3"}));
}

TEST(DisplayList, OnlyOneStageAtATime) {
    auto stage = std::make_shared<rt::Stage>();
    // Constructing a second Stage fails while the first still exists.
    EXPECT_THROW(rt::Stage(), rt::IllegalOperationError);
    EXPECT_EQ(rt::Stage::current(), stage.get());
}

}  // namespace
