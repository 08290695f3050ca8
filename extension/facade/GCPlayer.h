#pragma once

#include <memory>
#include <string>

#include "runtime/value/Value.h"

namespace ext {

// A Game Center player as native code reports it.
struct GCPlayer {
    static constexpr const char* CLASS_NAME = "com.tovik.extensions.GCPlayer";

    std::string id;
    std::string alias;
    bool isFriend = false;

    static void dummy();
    // Makes the class known to native code, which builds instances by its name.
    static void define();
    // The record a runtime value holds; null when it is not a GCPlayer.
    static std::shared_ptr<GCPlayer> fromValue(const rt::Value& value);
};

}  // namespace ext
