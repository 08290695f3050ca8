/*
 * Implements the recording native library behind FixtureExtension. Every registered function name
 * is bound to the one handler, record, which reads each argument back into an rt::Value, appends a
 * Call to FixtureExtension::calls and then returns an answer built from FixtureExtension's static
 * settings. The library registers under IDENTIFIER. contextInitializer hands the runtime the
 * function table and keeps the context so send() can dispatch status levels on it, and
 * contextFinalizer drops it. Records are built by class name through ordinary interface calls, and
 * the stored maps are used up as they are fetched.
 */
#include "tests/extension/facade/FixtureExtension.h"

#include <cstring>

#include "runtime/extension/ExtensionContext.h"

namespace fixture {

namespace {

const uint8_t* u8(const char* s) {
    return reinterpret_cast<const uint8_t*>(s);
}

FREObject str(const std::string& s) {
    FREObject o = nullptr;
    FRENewObjectFromUTF8(static_cast<uint32_t>(s.size()), u8(s.c_str()), &o);
    return o;
}

// Creates an instance of the named class with no constructor arguments. The handle starts as
// nullptr, which is what comes back if creation leaves it unset; str works the same way.
FREObject make(const char* className) {
    FREObject o = nullptr;
    FRENewObject(u8(className), 0, nullptr, &o, nullptr);
    return o;
}

void setProp(FREObject o, const char* name, FREObject v) {
    FRESetObjectProperty(o, u8(name), v, nullptr);
}

// Tries the readers in a fixed order and keeps the first that succeeds: string, then 32-bit int,
// then double, then Boolean. The order decides the recorded type, so a value that reads both as
// int and as double is recorded as an int. Anything no reader accepts, such as a record object, is
// recorded as null.
rt::Value readBack(FREObject arg) {
    uint32_t len = 0;
    const uint8_t* text = nullptr;
    int32_t i = 0;
    double d = 0;
    uint32_t b = 0;
    if (FREGetObjectAsUTF8(arg, &len, &text) == FRE_OK) {
        // The string is built from the returned length rather than by looking for a terminating
        // zero, and it is copied out of the interface's buffer.
        return rt::Value(std::string(reinterpret_cast<const char*>(text), len));
    }
    if (FREGetObjectAsInt32(arg, &i) == FRE_OK)
        return rt::Value(i);
    if (FREGetObjectAsDouble(arg, &d) == FRE_OK)
        return rt::Value(d);
    if (FREGetObjectAsBool(arg, &b) == FRE_OK)
        return rt::Value(b != 0);
    return rt::Value::null();
}

// The first argument is taken as the string key. With no arguments, or with a non-string first
// argument, the key is empty, so the lookup only finds an entry parked under "".
std::string keyOf(uint32_t argc, FREObject argv[]) {
    rt::Value key = argc > 0 ? readBack(argv[0]) : rt::Value::null();
    return key.isString() ? key.asString() : "";
}

// The id is "G:" followed by the alias, for example "G:Ana", and isFriend is always true.
FREObject player(const std::string& alias) {
    FREObject p = make("com.tovik.extensions.GCPlayer");
    setProp(p, "id", str("G:" + alias));
    setProp(p, "alias", str(alias));
    FREObject yes = nullptr;
    FRENewObjectFromBool(1, &yes);
    setProp(p, "isFriend", yes);
    return p;
}

// Only the title varies. There is always one score of 1234 by a player with a non-ASCII alias,
// placed in a typed Vector, so the reading side must handle nested records, vectors and multi-byte
// UTF-8.
FREObject leaderboard(const std::string& title) {
    FREObject board = make("com.tovik.extensions.GCLeaderboard");
    setProp(board, "title", str(title));
    FREObject score = make("com.tovik.extensions.GCScore");
    FREObject value = nullptr;
    FRENewObjectFromInt32(1234, &value);
    setProp(score, "value", value);
    setProp(score, "player", player("Ünïcødé 骑手"));
    FREObject scores = make("Vector.<com.tovik.extensions.GCScore>");
    FRESetArrayLength(scores, 1);
    FRESetArrayElementAt(scores, 0, score);
    setProp(board, "scores", scores);
    return board;
}

// Only the names handled below get an answer. Every other function, and every failed lookup,
// returns nullptr.
FREObject answer(const std::string& name, uint32_t argc, FREObject argv[]) {
    using F = FixtureExtension;
    FREObject out = nullptr;
    if (name == "isSupported") {
        FRENewObjectFromBool(F::supported, &out);
    } else if (name == "getLocalPlayer") {
        if (!F::signedIn)
            return nullptr;
        out = make("com.tovik.extensions.GCLocalPlayer");
        setProp(out, "id", str("G:1"));
        setProp(out, "alias", str(F::localAlias));
    } else if (name == "getStoredLeaderboard" || name == "getStoredLocalPlayerScore") {
        auto it = F::storedLeaderboards.find(keyOf(argc, argv));
        if (it == F::storedLeaderboards.end())
            return nullptr;
        out = leaderboard(it->second);
        F::storedLeaderboards.erase(it);
    } else if (name == "getStoredPlayers") {
        auto it = F::storedPlayers.find(keyOf(argc, argv));
        if (it == F::storedPlayers.end())
            return nullptr;
        out = make("Array");
        for (uint32_t i = 0; i < it->second.size(); ++i) {
            FRESetArrayElementAt(out, i, player(it->second[i]));
        }
        F::storedPlayers.erase(it);
    } else if (name == "getDeviceLang") {
        out = str(F::lang);
    } else if (name == "getAppVersion") {
        out = str(F::version);
    } else if (name == "getDeviceMemory") {
        FRENewObjectFromUint32(F::memory, &out);
    } else if (name == "isAppOnDevice") {
        FRENewObjectFromBool(F::appOnDevice, &out);
    } else if (name == "rateForGame") {
        FRENewObjectFromBool(0, &out);
    }
    return out;
}

// data is the function's own name, set by buildTable. The call is recorded before answering, so
// calls answered with nullptr still appear in calls.
FREObject record(FREContext, void* data, uint32_t argc, FREObject argv[]) {
    std::string name = static_cast<const char*>(data);
    Call call{name, {}};
    for (uint32_t i = 0; i < argc; ++i)
        call.args.push_back(readBack(argv[i]));
    FixtureExtension::calls.push_back(call);
    return answer(name, argc, argv);
}

const char* const functionNames[] = {"initNativeCode",
                                     "disposeNativeCode",
                                     "isSupported",
                                     "authenticateLocalPlayer",
                                     "getLocalPlayer",
                                     "reportScore",
                                     "reportAchievement",
                                     "showStandardLeaderboard",
                                     "showStandardLeaderboardWithCategory",
                                     "showStandardLeaderboardWithTimescope",
                                     "showStandardLeaderboardWithCategoryAndTimescope",
                                     "showStandardAchievements",
                                     "getLocalPlayerFriends",
                                     "getLocalPlayerScore",
                                     "getLeaderboard",
                                     "getStoredLeaderboard",
                                     "getStoredLocalPlayerScore",
                                     "getStoredPlayers",
                                     "setNotShowMoreApps",
                                     "showAds",
                                     "hideAds",
                                     "rateForGame",
                                     "setResolution",
                                     "popWindow",
                                     "getDeviceLang",
                                     "appDebug",
                                     "isAppOnDevice",
                                     "getAppVersion",
                                     "getDeviceMemory"};

// The name pointer serves both as the registered name and as the function data that record turns
// back into the name. The const_cast only fits the void* slot; record never writes through it.
std::vector<FRENamedFunction> buildTable() {
    std::vector<FRENamedFunction> table;
    for (const char* name : functionNames) {
        table.push_back({u8(name), const_cast<char*>(name), record});
    }
    return table;
}

void contextInitializer(void*, const uint8_t*, FREContext ctx, uint32_t* count,
                        const FRENamedFunction** functions) {
    // Built once per process and kept static, because the runtime is handed a pointer into it that
    // must stay valid for every context.
    static const std::vector<FRENamedFunction> table = buildTable();
    // Only the most recently initialized context is kept, and send() dispatches on it.
    FixtureExtension::context = ctx;
    *count = static_cast<uint32_t>(table.size());
    *functions = table.data();
}

void contextFinalizer(FREContext) {
    FixtureExtension::context = nullptr;
}

void initializer(void** data, FREContextInitializer* ci, FREContextFinalizer* cf) {
    *data = nullptr;
    *ci = contextInitializer;
    *cf = contextFinalizer;
}

FRE_REGISTER_EXTENSION(FixtureExtension::IDENTIFIER, initializer, nullptr);

}  // namespace

void FixtureExtension::standIn() {
    rt::ExtensionContext::substitute("com.tovik.extensions", IDENTIFIER);
}

// Restores the same defaults the header gives the fields, clears the calls and empties both maps.
// A change to one set of defaults needs the same change in the other.
void FixtureExtension::reset() {
    calls.clear();
    supported = true;
    signedIn = true;
    localAlias = "Rider";
    lang = "zh-Hans";
    version = "2.5";
    memory = 1000000;
    appOnDevice = false;
    storedLeaderboards.clear();
    storedPlayers.clear();
}

std::vector<std::string> FixtureExtension::names() {
    std::vector<std::string> out;
    for (const auto& c : calls)
        out.push_back(c.name);
    return out;
}

// The interface takes the code before the level, the reverse of this method's parameters. The
// result is passed back so that callers can assert FRE_OK.
FREResult FixtureExtension::send(const std::string& level, const std::string& code) {
    return FREDispatchStatusEventAsync(context, u8(code.c_str()), u8(level.c_str()));
}

}  // namespace fixture
