/*
 * Tests the native extension bridge by linking a small extension, written against the FRE C
 * interface, into the test binary and driving it through ExtensionContext. Bridge's static
 * counters record each initializer, context initializer and finalizer call, and they persist
 * across tests, so tests compare values before and after. The extension's initializer runs once
 * per Runtime, and its data is handed to every context that Runtime opens. A context's call runs a
 * named function from the table, turning runtime values into FREObject handles and back. Status
 * events sent from any thread reach listeners through the runtime's main queue.
 */
#include "runtime/extension/ExtensionContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "runtime/core/Errors.h"
#include "runtime/core/Runtime.h"
#include "runtime/events/StatusEvent.h"
#include "runtime/extension/RecordClasses.h"

namespace {

// A small native extension written against the C interface, the way a real one is.
struct Bridge {
    // Counts initializer runs, and each run's count is also stored as that run's data.
    static inline int initializerRuns = 0;
    // The data each finalizer got back, in order.
    static inline std::vector<int> finalizedData;
    static inline int contextsMade = 0;
    static inline int contextsFinalized = 0;
    // Holds "(null)" when a context was made without a type.
    static inline std::string lastType;
    // Kept so that tests can use the handle after its context is disposed.
    static inline FREContext lastContext = nullptr;
    static inline void* lastData = nullptr;
    // The native data the last context finalizer found kept with its context.
    static inline void* finalizedWith = nullptr;
};

// Passes an explicit byte length rather than relying on a terminator.
FREObject toU8(const std::string& s) {
    FREObject o = nullptr;
    FRENewObjectFromUTF8(static_cast<uint32_t>(s.size()),
                         reinterpret_cast<const uint8_t*>(s.data()), &o);
    return o;
}

const uint8_t* u8(const char* s) {
    return reinterpret_cast<const uint8_t*>(s);
}

// Answers an Array of its arguments, each read back through the typed readers.
FREObject echo(FREContext, void*, uint32_t argc, FREObject argv[]) {
    // Tries the string, int, double and bool readers in turn, and the first to return FRE_OK
    // decides the copy. For example, 41 reads as an int and becomes 42, while 1.25 fails the int
    // reader and doubles to 2.5. Null and records fail every reader and are set back unchanged.
    FREObject out = nullptr;
    FRENewObject(u8("Array"), 0, nullptr, &out, nullptr);
    // Sets the length before filling the elements.
    FRESetArrayLength(out, argc);
    for (uint32_t i = 0; i < argc; ++i) {
        uint32_t len = 0;
        const uint8_t* text = nullptr;
        int32_t n = 0;
        double d = 0;
        uint32_t b = 0;
        FREObject copy = argv[i];  // records and arrays come back as the same object
        if (FREGetObjectAsUTF8(argv[i], &len, &text) == FRE_OK) {
            copy = toU8(std::string(reinterpret_cast<const char*>(text), len) + "!");
        } else if (FREGetObjectAsInt32(argv[i], &n) == FRE_OK) {
            FRENewObjectFromInt32(n + 1, &copy);
        } else if (FREGetObjectAsDouble(argv[i], &d) == FRE_OK) {
            FRENewObjectFromDouble(d * 2, &copy);
        } else if (FREGetObjectAsBool(argv[i], &b) == FRE_OK) {
            FRENewObjectFromBool(!b, &copy);
        }
        FRESetArrayElementAt(out, i, copy);
    }
    return out;
}

// Answers the result codes of interface calls that must fail, as an Array of ints.
FREObject probe(FREContext, void*, uint32_t argc, FREObject argv[]) {
    // The codes are pushed in the same order as the expected list in InterfaceResultCodes, eleven
    // in all.
    std::vector<int32_t> codes;
    uint32_t len = 0;
    const uint8_t* text = nullptr;
    int32_t n = 0;
    FREObject o = nullptr;
    codes.push_back(FREGetObjectAsUTF8(argc > 0 ? argv[0] : nullptr, &len, &text));  // an int
    codes.push_back(FREGetObjectAsInt32(argc > 1 ? argv[1] : nullptr, &n));          // 2.5
    codes.push_back(FREGetObjectAsUTF8(nullptr, &len, &text));                       // null
    codes.push_back(FREGetObjectAsInt32(reinterpret_cast<FREObject>(99999), &n));    // no object
    codes.push_back(FRENewObject(u8("no.such.Class"), 0, nullptr, &o, nullptr));
    FREObject score = nullptr;
    FRENewObject(u8("test.Score"), 0, nullptr, &score, nullptr);
    FREObject v = nullptr;
    FRENewObjectFromInt32(3, &v);
    codes.push_back(FRESetObjectProperty(score, u8("value"), v, nullptr));
    codes.push_back(FRESetObjectProperty(score, u8("undeclared"), v, nullptr));
    FREObject scores = nullptr;
    FRENewObject(u8("Vector.<test.Score>"), 0, nullptr, &scores, nullptr);
    // The Vector checks each element's type, so the int is refused and the Score accepted at index
    // 0.
    codes.push_back(FRESetArrayElementAt(scores, 0, v));      // an int is no Score
    codes.push_back(FRESetArrayElementAt(scores, 0, score));  // a Score is
    codes.push_back(FRESetArrayElementAt(scores, 5, score));  // no holes in a vector
    // A null context is refused with FRE_INVALID_ARGUMENT.
    codes.push_back(FREDispatchStatusEventAsync(nullptr, u8(""), u8("x")));
    FREObject out = nullptr;
    FRENewObject(u8("Array"), 0, nullptr, &out, nullptr);
    for (uint32_t i = 0; i < codes.size(); ++i) {
        FREObject c = nullptr;
        FRENewObjectFromInt32(codes[i], &c);
        FRESetArrayElementAt(out, i, c);
    }
    return out;
}

// Makes a dated record whose field is a Vector.
FREObject makeRecord(FREContext, void*, uint32_t, FREObject[]) {
    // The test reads this time value back through dateTime().
    FREObject score = nullptr, date = nullptr, time = nullptr;
    FRENewObject(u8("test.Score"), 0, nullptr, &score, nullptr);
    FRENewObject(u8("Date"), 0, nullptr, &date, nullptr);
    FRENewObjectFromDouble(86400000.0, &time);
    FRESetObjectProperty(date, u8("time"), time, nullptr);
    FRESetObjectProperty(score, u8("date"), date, nullptr);
    return score;
}

// Sends "n" numbered levels from each of two worker threads, then answers.
FREObject sendFromThreads(FREContext ctx, void*, uint32_t, FREObject[]) {
    // Each thread sends 50 events with code "code" and levels made of its prefix and a counter.
    auto send = [ctx](const std::string& prefix) {
        for (int i = 0; i < 50; ++i) {
            std::string level = prefix + std::to_string(i);
            FREDispatchStatusEventAsync(ctx, u8("code"), u8(level.c_str()));
        }
    };
    // Both threads are joined before returning, so all 100 sends finish inside the native call.
    std::thread a(send, "a"), b(send, "b");
    a.join();
    b.join();
    return nullptr;
}

FREObject nothing(FREContext, void*, uint32_t, FREObject[]) {
    return nullptr;
}

// Every function is listed with null function data. The context initializer hands this table to
// each context.
const FRENamedFunction table[] = {
    {u8("echo"), nullptr, echo},
    {u8("probe"), nullptr, probe},
    {u8("makeRecord"), nullptr, makeRecord},
    {u8("sendFromThreads"), nullptr, sendFromThreads},
    {u8("nothing"), nullptr, nothing},
};

// Keeps the extension data as the context's native data, so contextFinalizer can read it back.
void contextInitializer(void* data, const uint8_t* type, FREContext ctx, uint32_t* count,
                        const FRENamedFunction** functions) {
    ++Bridge::contextsMade;
    Bridge::lastData = data;
    FRESetContextNativeData(ctx, data);
    Bridge::lastType = type ? reinterpret_cast<const char*>(type) : "(null)";
    Bridge::lastContext = ctx;
    *count = sizeof(table) / sizeof(table[0]);
    *functions = table;
}

// Reads the native data while the context is still valid, and the test at ExtensionRuns compares
// it with the run number.
void contextFinalizer(FREContext ctx) {
    ++Bridge::contextsFinalized;
    void* kept = nullptr;
    FREGetContextNativeData(ctx, &kept);
    Bridge::finalizedWith = kept;
}

// Each run's data is the run's number.
void initializer(void** data, FREContextInitializer* ci, FREContextFinalizer* cf) {
    ++Bridge::initializerRuns;
    *data = new int(Bridge::initializerRuns);
    *ci = contextInitializer;
    *cf = contextFinalizer;
}

void finalizer(void* data) {
    auto* run = static_cast<int*>(data);
    Bridge::finalizedData.push_back(*run);
    delete run;
}

// Registers the extension under the identifier the tests open.
FRE_REGISTER_EXTENSION("test.bridge", initializer, finalizer);

class ExtensionContextTest : public ::testing::Test {
  protected:
    // Declares test.Score with only value and date, so probe's "undeclared" property gets
    // FRE_NO_SUCH_NAME.
    void SetUp() override {
        rt::RecordClasses::define("test.Score", [] {
            rt::Value v = rt::Value::object("test.Score");
            v.set("value", 0);
            v.set("date", rt::Value::null());
            return v;
        });
    }
    rt::Runtime runtime;
};

// An unknown identifier gives nullptr rather than throwing.
TEST_F(ExtensionContextTest, ContextsOfLinkedExtensionsOnly) {
    EXPECT_EQ(rt::ExtensionContext::createExtensionContext("no.such.extension", std::nullopt),
              nullptr);
    // Counters persist across tests, so only their differences are checked.
    int made = Bridge::contextsMade, finalized = Bridge::contextsFinalized;
    auto first = rt::ExtensionContext::createExtensionContext("test.bridge", std::nullopt);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Bridge::lastType, "(null)");
    void* data = Bridge::lastData;
    ASSERT_NE(data, nullptr);
    auto second = rt::ExtensionContext::createExtensionContext("test.bridge", "kind");
    EXPECT_EQ(Bridge::lastType, "kind");
    EXPECT_EQ(Bridge::lastData, data);  // one initializer run serves the runtime's contexts
    EXPECT_EQ(rt::ExtensionContext::extensionData("test.bridge"), data);
    EXPECT_EQ(rt::ExtensionContext::extensionData("no.such.extension"), nullptr);
    EXPECT_EQ(Bridge::contextsMade - made, 2);
    // The second dispose finalizes nothing more.
    first->dispose();
    first->dispose();
    EXPECT_EQ(Bridge::contextsFinalized - finalized, 1);
    second.reset();  // a context dropped without dispose is finalized too
    EXPECT_EQ(Bridge::contextsFinalized - finalized, 2);
}

// Uses plain TEST so each runtime's life is bounded by its own scope.
TEST(ExtensionRuns, EachRuntimeRunsTheInitializerAndFinalizerOnce) {
    const int runs = Bridge::initializerRuns;
    const std::size_t finalized = Bridge::finalizedData.size();
    int firstRun = 0;
    {
        rt::Runtime runtime;
        auto ctx = rt::ExtensionContext::createExtensionContext("test.bridge", std::nullopt);
        firstRun = *static_cast<int*>(Bridge::lastData);
        EXPECT_EQ(Bridge::initializerRuns, runs + 1);
        ctx->dispose();
        EXPECT_EQ(*static_cast<int*>(Bridge::finalizedWith), firstRun);
        void* gone = nullptr;
        // A disposed context's handle is refused with FRE_INVALID_ARGUMENT.
        EXPECT_EQ(FREGetContextNativeData(Bridge::lastContext, &gone), FRE_INVALID_ARGUMENT);
        // Still the same run: the data outlives the context.
        EXPECT_EQ(*static_cast<int*>(rt::ExtensionContext::extensionData("test.bridge")), firstRun);
        EXPECT_EQ(Bridge::finalizedData.size(), finalized);
    }
    // The runtime's end hands the data back, after the contexts it left open.
    ASSERT_EQ(Bridge::finalizedData.size(), finalized + 1);
    EXPECT_EQ(Bridge::finalizedData.back(), firstRun);
    {
        rt::Runtime next;  // a new runtime is a new start
        auto ctx = rt::ExtensionContext::createExtensionContext("test.bridge", std::nullopt);
        EXPECT_EQ(Bridge::initializerRuns, runs + 2);
        // A fresh initializer run gives data one higher than the last.
        EXPECT_EQ(*static_cast<int*>(Bridge::lastData), firstRun + 1);
    }
    EXPECT_EQ(Bridge::finalizedData.size(), finalized + 2);
}

TEST_F(ExtensionContextTest, SubstitutionOpensTheReplacementForItsRuntimeOnly) {
    // Opening test.wanted now opens test.bridge, but only for this runtime.
    rt::ExtensionContext::substitute("test.wanted", "test.bridge");
    auto ctx = rt::ExtensionContext::createExtensionContext("test.wanted", std::nullopt);
    ASSERT_NE(ctx, nullptr);
    EXPECT_TRUE(ctx->call("nothing").isNull());
    ctx->dispose();
    {
        rt::Runtime next;  // a runtime of its own starts with no substitution
        EXPECT_EQ(rt::ExtensionContext::createExtensionContext("test.wanted", std::nullopt),
                  nullptr);
    }
    // An identifier that is registered itself is replaced too.
    rt::ExtensionContext::substitute("test.bridge", "no.such.extension");
    // The replacement is not linked, so nothing opens.
    EXPECT_EQ(rt::ExtensionContext::createExtensionContext("test.bridge", std::nullopt), nullptr);
}

TEST_F(ExtensionContextTest, CallConvertsArgumentsAndResult) {
    auto ctx = rt::ExtensionContext::createExtensionContext("test.bridge", std::nullopt);
    rt::Value record = rt::Value::object("test.Score");
    // Each result is traced through echo: string gains "!", int plus one, double times two, bool
    // negated, null and record passed through.
    rt::Value result = ctx->call("echo", {rt::Value("héllo"), rt::Value(41), rt::Value(1.25),
                                          rt::Value(true), rt::Value::null(), record});
    ASSERT_TRUE(result.isArray());
    ASSERT_EQ(result.length(), 6u);
    EXPECT_EQ(result.at(0).asString(), "héllo!");
    EXPECT_TRUE(result.at(1).strictEquals(rt::Value(42)));
    EXPECT_TRUE(result.at(2).strictEquals(rt::Value(2.5)));
    EXPECT_TRUE(result.at(3).strictEquals(rt::Value(false)));
    EXPECT_TRUE(result.at(4).isNull());
    EXPECT_TRUE(result.at(5).sameObject(record));
    EXPECT_TRUE(ctx->call("nothing").isNull());

    rt::Value made = ctx->call("makeRecord");
    EXPECT_EQ(made.className(), "test.Score");
    EXPECT_EQ(made.get("date").dateTime(), 86400000.0);

    try {
        ctx->call("missing");
        ADD_FAILURE() << "no error";
    } catch (const rt::ArgumentError& e) {
        EXPECT_STREQ(e.what(),
                     "The extension context does not have a method with the name missing.");
    }
    ctx->dispose();
    // A disposed context refuses calls with IllegalOperationError.
    EXPECT_THROW(ctx->call("echo"), rt::IllegalOperationError);
}

TEST_F(ExtensionContextTest, InterfaceResultCodes) {
    auto ctx = rt::ExtensionContext::createExtensionContext("test.bridge", std::nullopt);
    // 5 and 2.5 feed probe's first two reads, giving its first two mismatch codes.
    rt::Value codes = ctx->call("probe", {rt::Value(5), rt::Value(2.5)});
    std::vector<int> got;
    for (const auto& c : codes.elements())
        got.push_back(c.toInt());
    EXPECT_EQ(got, (std::vector<int>{FRE_TYPE_MISMATCH, FRE_TYPE_MISMATCH, FRE_TYPE_MISMATCH,
                                     FRE_INVALID_OBJECT, FRE_NO_SUCH_NAME, FRE_OK, FRE_NO_SUCH_NAME,
                                     FRE_TYPE_MISMATCH, FRE_OK, FRE_INVALID_ARGUMENT,
                                     FRE_INVALID_ARGUMENT}));

    // Outside a native call there are no handles.
    FREObject o = nullptr;
    EXPECT_EQ(FRENewObjectFromInt32(1, &o), FRE_WRONG_THREAD);
}

TEST_F(ExtensionContextTest, StatusReportsFromAnyThreadArriveOnTheMainThreadInOrder) {
    auto ctx = rt::ExtensionContext::createExtensionContext("test.bridge", std::nullopt);
    std::vector<std::string> levels;
    std::vector<std::thread::id> threads;
    // Throws on the first a event to show that one failing listener call does not stop the later
    // ones.
    ctx->addEventListener(rt::StatusEvent::STATUS, rt::Listener([&](rt::Event& e) {
                              auto& status = static_cast<rt::StatusEvent&>(e);
                              EXPECT_EQ(status.code(), "code");
                              levels.push_back(status.level());
                              threads.push_back(std::this_thread::get_id());
                              if (status.level() == "a0")
                                  throw rt::Error("listener failed");
                          }));
    // The call returns after both threads have sent, but delivery waits for the main queue.
    ctx->call("sendFromThreads");
    EXPECT_TRUE(levels.empty());  // nothing before the next tick
    testing::internal::CaptureStderr();
    runtime.mainQueue().drain();
    // The listener's error is reported once, and it loses no later report.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "uncaught error in a status listener of ExtensionContext: Error: listener failed\n");
    // All 100 events arrive, including the one whose listener threw.
    ASSERT_EQ(levels.size(), 100u);
    int nextA = 0, nextB = 0;
    for (const auto& level : levels) {
        // Only each sender's own order is checked, since a and b may interleave in any way.
        int n = std::stoi(level.substr(1));
        EXPECT_EQ(n, level[0] == 'a' ? nextA++ : nextB++) << "each sender's order is kept";
    }
    for (auto id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());

    // Reports still queued when the context is disposed are dropped; later ones are refused.
    FREContext handle = Bridge::lastContext;
    // Accepted and queued before dispose, then dropped, so the drain below delivers nothing.
    EXPECT_EQ(FREDispatchStatusEventAsync(handle, u8(""), u8("late")), FRE_OK);
    ctx->dispose();
    EXPECT_EQ(FREDispatchStatusEventAsync(handle, u8(""), u8("after")), FRE_INVALID_ARGUMENT);
    levels.clear();
    runtime.mainQueue().drain();
    EXPECT_TRUE(levels.empty());
}

}  // namespace
