#pragma once

#include <memory>
#include <string>

#include "runtime/value/Value.h"

namespace ext {

// The signed-in Game Center player as native code reports it.
struct GCLocalPlayer {
    static constexpr const char* CLASS_NAME = "com.tovik.extensions.GCLocalPlayer";

    std::string id;
    std::string alias;

    static void dummy();
    // Makes the class known to native code, which builds instances by its name.
    static void define();
    // The record a runtime value holds; null when it is not a GCLocalPlayer.
    static std::shared_ptr<GCLocalPlayer> fromValue(const rt::Value& value);
};

}  // namespace ext
