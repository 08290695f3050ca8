/*
 * Tests the signal's listener registry: dispatch order, what counts as the same listener, one-shot
 * against lasting registrations, enable flags, bound params, changes made during a dispatch, and
 * checks of dispatched values against the signal's value classes. add and addOnce return the Slot
 * that wraps a listener, and that Slot can later disable itself, carry params or remove itself.
 * SlotList operations return new lists and leave the old ones as they were. Errors are compared by
 * message text through messageOf, and calls by the strings Log records, so each expected vector
 * fixes both order and arguments.
 */
#include "extension/signals/Signal.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "extension/signals/Slot.h"
#include "extension/signals/SlotList.h"
#include "runtime/core/Errors.h"

namespace {

using ext::ISlot;
using ext::Signal;
using ext::Slot;
using ext::SlotList;
using ext::ValueClass;
using rt::Function;
using rt::Value;

// Records each call as "name(arg,arg)".
struct Log {
    std::vector<std::string> calls;
    // Each returned Function appends one entry to calls when it runs. The lambda keeps this Log's
    // address, so the Log must outlive every dispatch that can reach it.
    Function make(const std::string& name) {
        return Function([this, name](const Function::Args& args) {
            std::string text = name + "(";
            for (std::size_t i = 0; i < args.size(); ++i) {
                if (i > 0)
                    text += ",";
                text += args[i].toString();
            }
            calls.push_back(text + ")");
        });
    }
};

// Returns the message of an E thrown by fn. Any other std::exception comes back prefixed with
// "wrong error kind: " so the comparison fails visibly, and a normal return gives "no error".
template <class E>
std::string messageOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const E& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("wrong error kind: ") + e.what();
    }
    return "no error";
}

// Listeners added as a, b, c are called c, b, a. Adding a again returns its first Slot and leaves
// a last in the order, so the count stays at 3.
TEST(Signal, ListenersRunNewestFirstAndReRegistrationDoesNotMove) {
    Signal s;
    Log log;
    auto a = log.make("a"), b = log.make("b"), c = log.make("c");
    auto slotA = s.add(a);
    s.add(b);
    s.add(c);
    EXPECT_EQ(s.add(a), slotA);  // already registered: the same registration, not moved
    EXPECT_EQ(s.numListeners(), 3u);
    s.dispatch({});
    EXPECT_EQ(log.calls, (std::vector<std::string>{"c()", "b()", "a()"}));
}

// Two Functions made from one lambda are distinct listeners, while a copy matches its original.
// Two binds of one object and member compare equal, so the second add and the remove both find the
// first bound registration.
TEST(Signal, ListenerIdentityIsTheCallableNotItsCode) {
    Signal s;
    int calls = 0;
    auto body = [&calls] { ++calls; };
    Function f(body), g(body);
    Function fCopy = f;
    s.add(f);
    s.add(g);  // same code, another function
    EXPECT_EQ(s.numListeners(), 2u);
    // remove returns the removed Slot, or nullptr when nothing matches.
    EXPECT_NE(s.remove(fCopy), nullptr);  // a copy is the same function
    EXPECT_EQ(s.numListeners(), 1u);

    struct Obj {
        int hits = 0;
        void onIt() { ++hits; }
    } obj;
    auto bound = s.add(Function::bind(&obj, &Obj::onIt));
    EXPECT_EQ(s.add(Function::bind(&obj, &Obj::onIt)), bound);
    EXPECT_EQ(s.remove(Function::bind(&obj, &Obj::onIt)), bound);
    EXPECT_EQ(s.numListeners(), 1u);
}

// A listener registered through addOnce can be added again only through addOnce, and a lasting one
// only through add. The other call throws IllegalOperationError with the same message in both
// directions until the listener is removed.
TEST(Signal, OnceAndLastingRegistrationsOfOneListenerConflict) {
    const std::string conflict =
        "You cannot addOnce() then add() the same listener without removing the relationship "
        "first.";
    Signal s;
    Log log;
    auto f = log.make("f");
    auto once = s.addOnce(f);
    EXPECT_EQ(s.addOnce(f), once);
    EXPECT_EQ(s.numListeners(), 1u);
    EXPECT_EQ(messageOf<rt::IllegalOperationError>([&] { s.add(f); }), conflict);
    EXPECT_EQ(s.remove(f), once);
    // After the remove, add makes a fresh lasting registration instead of reusing the one-shot
    // Slot.
    EXPECT_FALSE(s.add(f)->once());
    EXPECT_EQ(messageOf<rt::IllegalOperationError>([&] { s.addOnce(f); }), conflict);
    EXPECT_EQ(s.remove(log.make("never added")), nullptr);
    EXPECT_EQ(s.numListeners(), 1u);
}

// The one-shot listener is newer, so it runs first. seen shows the count already down from 2 to 1
// while it runs, and the throw leaves it removed, so the second dispatch reaches only the lasting
// listener.
TEST(Signal, OneShotIsRemovedBeforeItRunsEvenWhenItThrows) {
    Signal s;
    Log log;
    s.add(log.make("lasting"));
    std::uint32_t seen = 99;
    s.addOnce(Function([&] {
        seen = s.numListeners();
        throw std::runtime_error("listener failed");
    }));
    EXPECT_THROW(s.dispatch({}), std::runtime_error);
    EXPECT_EQ(seen, 1u);
    EXPECT_TRUE(log.calls.empty());  // the throw stopped the dispatch before the older listener
    s.dispatch({});
    EXPECT_EQ(log.calls, std::vector<std::string>{"lasting()"});
}

// A disabled one-shot is skipped without being used up. It stays registered through the first
// dispatch, runs exactly once after being enabled again, and is then gone, so the third dispatch
// calls nothing.
TEST(Signal, DisabledRegistrationIsSkippedAndKeepsItsOneShot) {
    Signal s;
    Log log;
    auto slot = s.addOnce(log.make("f"));
    slot->setEnabled(false);
    s.dispatch({});
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(s.numListeners(), 1u);
    slot->setEnabled(true);
    s.dispatch({});
    s.dispatch({});
    EXPECT_EQ(log.calls, std::vector<std::string>{"f()"});
    EXPECT_EQ(s.numListeners(), 0u);
}

// Dispatched values come first and the slot's params follow: f(a,x,2) from dispatch, f(x,2) from
// execute0 and f(b,x,2) from execute1. After the params become an empty array only the dispatched
// values remain, and the one String class checks only the first of them.
TEST(Signal, ParamsFollowTheDispatchedValues) {
    Signal s({ValueClass::of("String")});
    Log log;
    auto slot = s.add(log.make("f"));
    slot->setParams(Value::array({Value("x"), Value(2)}));
    s.dispatch({Value("a")});
    slot->execute0();
    slot->execute1(Value("b"));
    slot->setParams(Value::array());
    s.dispatch({Value("c"), Value(true)});  // extra values pass unchecked
    EXPECT_EQ(log.calls, (std::vector<std::string>{"f(a,x,2)", "f(x,2)", "f(b,x,2)", "f(c,true)"}));
}

// A listener added during a dispatch does not run in that dispatch; it runs first in the next one.
// Likewise removeAll inside clearer still lets last run in the same dispatch, but in no later one.
TEST(Signal, ReentrantChangesTakeEffectFromTheNextDispatch) {
    Signal s;
    Log log;
    auto late = log.make("late");
    auto older = log.make("older");
    s.add(older);
    s.add(Function([&] {
        log.calls.push_back("adder");
        s.add(late);
    }));
    s.dispatch({});
    EXPECT_EQ(log.calls, (std::vector<std::string>{"adder", "older()"}));
    log.calls.clear();
    s.dispatch({});
    EXPECT_EQ(log.calls, (std::vector<std::string>{"late()", "adder", "older()"}));

    log.calls.clear();
    Signal t;
    t.add(log.make("last"));
    t.add(Function([&] {
        log.calls.push_back("clearer");
        t.removeAll();
    }));
    t.dispatch({});
    t.dispatch({});
    EXPECT_EQ(log.calls, (std::vector<std::string>{"clearer", "last()"}));

    // A dispatch from inside a listener runs completely before the outer one goes on.
    log.calls.clear();
    // The nested dispatch with 1 reaches inner before the outer dispatch with 0 does, because the
    // depth listener is newer and so runs before inner.
    Signal u({ValueClass::of("int")});
    u.add(log.make("inner"));
    u.add(Function([&](Value depth) {
        if (depth.toInt() == 0)
            u.dispatch({Value(1)});
    }));
    u.dispatch({Value(0)});
    EXPECT_EQ(log.calls, (std::vector<std::string>{"inner(1)", "inner(0)"}));
}

// Each case gives value classes, dispatched values and the expected ArgumentError text. Fewer
// values than classes fail with a count message. null passes String, an empty Value passes a
// record class, a record passes its own class and Object, 3 passes Number and a whole 2.0 passes
// int. 2.5 for int, 5 for String, a typed vector for Array and a record of another class all fail.
TEST(Signal, ValueChecks) {
    struct Case {
        std::vector<ValueClass> classes;
        std::vector<Value> values;
        std::string error;  // empty: the dispatch passes
    };
    auto cls = [](const char* n) { return ValueClass::of(n); };
    Value record = Value::object("com.tovik.extensions.GCLeaderboard");
    const Case cases[] = {
        {{}, {Value(1), Value("two")}, ""},
        {{cls("String")}, {}, "Incorrect number of arguments. Expected at least 1 but received 0."},
        {{cls("String"), cls("int")},
         {Value("a")},
         "Incorrect number of arguments. Expected at least 2 but received 1."},
        {{cls("String")}, {Value::null()}, ""},
        {{cls("com.tovik.extensions.GCLeaderboard")}, {Value()}, ""},
        {{cls("com.tovik.extensions.GCLeaderboard")}, {record}, ""},
        {{cls("Object")}, {record}, ""},
        {{cls("Array")}, {Value::array({Value(1), Value(2)})}, ""},
        {{cls("Number")}, {Value(3)}, ""},
        {{cls("int")}, {Value(2.0)}, ""},
        {{cls("int")}, {Value(2.5)}, "Value object <2.5> is not an instance of <[class int]>."},
        {{cls("String")}, {Value(5)}, "Value object <5> is not an instance of <[class String]>."},
        {{cls("Array")},
         {Value::array({Value(1), Value(2)}, "Vector.<int>")},
         "Value object <1,2> is not an instance of <[class Array]>."},
        {{cls("com.tovik.extensions.GCLeaderboard")},
         {Value::object("com.tovik.extensions.GCScore")},
         "Value object <[object GCScore]> is not an instance of <[class GCLeaderboard]>."},
    };
    for (const auto& c : cases) {
        Signal s(c.classes);
        Log log;
        s.add(log.make("f"));
        std::string got = messageOf<rt::ArgumentError>([&] { s.dispatch(c.values); });
        // A passing case must reach its one listener exactly once. A failing case must reach none,
        // since the check comes before any listener runs.
        if (c.error.empty()) {
            EXPECT_EQ(got, "no error");
            EXPECT_EQ(log.calls.size(), 1u);
        } else {
            EXPECT_EQ(got, c.error);
            EXPECT_TRUE(log.calls.empty()) << "no listener runs when a check fails";
        }
    }
}

// With bad entries at indexes 0 and 2 the error names index 2, and the signal still stores the
// whole rejected list.
TEST(Signal, ValueClassListRejectsTheHighestBadEntryAndKeepsTheList) {
    Signal s;
    std::vector<ValueClass> bad = {ValueClass::notAClass(Value(5)), ValueClass::of("String"),
                                   ValueClass::notAClass(Value(7))};
    EXPECT_EQ(messageOf<rt::ArgumentError>([&] { s.setValueClasses(bad); }),
              "Invalid valueClasses argument: item at index 2 should be a Class but was:<7>.int");
    EXPECT_EQ(s.valueClasses(), bad);
}

// A null listener is refused by add, and by setListener with a hint to disable instead. A Slot
// built without a signal fails with a plain rt::Error. SlotList::make refuses a null head with a
// NIL tail and a null head alone, each with its own message.
TEST(SlotAndSlotList, ErrorsAndTexts) {
    Signal s;
    Function f([] {});
    EXPECT_EQ(messageOf<rt::ArgumentError>([&] { s.add(Function()); }), "Given listener is null.");
    EXPECT_EQ(s.numListeners(), 0u);
    EXPECT_EQ(messageOf<rt::Error>([&] { Slot(f, nullptr); }),
              "Internal signal reference has not been set yet.");
    auto slot = s.addOnce(f);
    EXPECT_EQ(messageOf<rt::ArgumentError>([&] { slot->setListener(Function()); }),
              "Given listener is null.\nDid you want to set enabled to false instead?");
    EXPECT_EQ(messageOf<rt::ArgumentError>([&] { SlotList::make(nullptr, SlotList::NIL()); }),
              "Parameter head cannot be null.");
    EXPECT_EQ(messageOf<rt::ArgumentError>([&] { SlotList::make(nullptr); }),
              "Parameters head and tail are null. Use the NIL element instead.");
    EXPECT_EQ(SlotList::NIL()->prepend(slot)->toString(),
              "[List [Slot listener: function Function() {}, once: true, priority: 0, enabled: "
              "true] -> NIL]");
    EXPECT_EQ(SlotList::NIL()->toString(), "[List NIL]");
}

TEST(SlotAndSlotList, ListOperationsShareTailsAndKeepOrder) {
    Signal s;
    auto slotWith = [&](int priority) {
        // Slots are built directly with chosen priorities so list order can be checked without
        // registering through the signal.
        return std::make_shared<Slot>(Function([] {}), &s, false, priority);
    };
    auto a = slotWith(5), b = slotWith(1), c = slotWith(5);
    EXPECT_EQ(SlotList::NIL()->length(), 0u);
    auto one = SlotList::make(a);
    EXPECT_EQ(one->length(), 1u);
    auto two = one->append(b);
    EXPECT_EQ(two->head(), a);
    EXPECT_EQ(two->tail()->head(), b);
    // Appending null gives back the very same list.
    EXPECT_EQ(two->append(nullptr), two);
    EXPECT_EQ(two->append(c)->length(), 3u);
    EXPECT_EQ(one->length(), 1u);  // the old lists are untouched

    // Inserting a (5), b (1) and c (5) gives a, c, b. Higher priority comes first, and c follows a
    // because it has the same priority and was inserted later.
    auto byPriority =
        SlotList::NIL()->insertWithPriority(a)->insertWithPriority(b)->insertWithPriority(c);
    EXPECT_EQ(byPriority->head(), a);
    EXPECT_EQ(byPriority->tail()->head(), c);
    EXPECT_EQ(byPriority->tail()->tail()->head(), b);

    auto list = SlotList::NIL()->prepend(a)->prepend(b)->prepend(c);  // c, b, a
    // filterNot drops the slot whose listener matches and reuses the original nodes after it. With
    // no match it returns the list itself, and with a match at the head it returns the original
    // tail.
    auto withoutB = list->filterNot(b->listener());
    EXPECT_EQ(withoutB->length(), 2u);
    EXPECT_EQ(withoutB->tail(), list->tail()->tail());  // the tail after the match is shared
    EXPECT_EQ(list->filterNot(Function([] {})), list);
    EXPECT_EQ(list->filterNot(c->listener()), list->tail());
    EXPECT_TRUE(list->contains(a->listener()));
    EXPECT_EQ(list->find(b->listener()), b);
    EXPECT_EQ(list->length(), 3u);
}

// A Slot's remove goes by the listener it holds now, not by its own registration. Calling it again
// on the removed first Slot drops the second registration of f, which is a different Slot object.
TEST(SlotAndSlotList, RemovedSlotRemovesWhateverItsListenerHasNow) {
    Signal s;
    Function f([] {});
    auto first = s.add(f);
    first->remove();
    EXPECT_EQ(s.numListeners(), 0u);
    EXPECT_EQ(first->listener(), f);  // a removed registration keeps its fields
    auto second = s.add(f);
    first->remove();  // removes the new registration of the same listener
    EXPECT_EQ(s.numListeners(), 0u);
    EXPECT_NE(first, second);
}

}  // namespace
