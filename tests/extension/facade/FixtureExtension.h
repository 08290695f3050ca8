#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/extension/NativeExtension.h"
#include "runtime/value/Value.h"

namespace fixture {

// One native call as the native side saw it: the name and the arguments read back through the
// interface (strings, ints, Numbers, Booleans; null for anything unreadable).
struct Call {
    std::string name;
    std::vector<rt::Value> args;
};

// A stand-in native library: it records every call and answers from the settings below, building
// records by class name the way the device does. It is registered under an identifier of its
// own, so that the real native library can be linked beside it; standIn() makes the facade's
// contexts of the current runtime open it.
struct FixtureExtension {
    static constexpr const char* IDENTIFIER = "com.tovik.extensions.recording";

    static inline std::vector<Call> calls;
    static inline FREContext context = nullptr;

    static inline bool supported = true;
    static inline bool signedIn = true;
    static inline std::string localAlias = "Rider";
    static inline std::string lang = "zh-Hans";
    static inline std::string version = "2.5";
    static inline std::uint32_t memory = 1000000;
    static inline bool appOnDevice = false;
    // Parked leaderboard titles by key; a fetch removes the entry.
    static inline std::map<std::string, std::string> storedLeaderboards;
    // Parked friend aliases by key; a fetch removes the entry.
    static inline std::map<std::string, std::vector<std::string>> storedPlayers;

    // For the current runtime: contexts of "com.tovik.extensions" open this fixture.
    static void standIn();
    static void reset();
    static std::vector<std::string> names();
    // Sends a status level from the calling thread.
    static FREResult send(const std::string& level, const std::string& code = "");
};

}  // namespace fixture
