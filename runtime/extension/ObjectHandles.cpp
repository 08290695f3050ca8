/*
 * Keeps one arena of values per thread and counts the open frames. A Frame notes the arena size
 * when it opens and cuts the arena back to that size when it closes. Frames must therefore close
 * in the reverse order of opening, and each one releases only the handles made inside it.
 */
#include "runtime/extension/ObjectHandles.h"

#include <cstdint>
#include <deque>

namespace rt {

namespace {

thread_local std::deque<Value> handleArena;
thread_local int frameDepth = 0;

}  // namespace

ObjectHandles::Frame::Frame() : start_(handleArena.size()) {
    ++frameDepth;
}

ObjectHandles::Frame::~Frame() {
    --frameDepth;
    handleArena.resize(start_);
}

bool ObjectHandles::active() {
    return frameDepth > 0;
}

FREObject ObjectHandles::make(Value value) {
    if (value.isNullish())
        return nullptr;
    handleArena.push_back(std::move(value));
    // Handles are 1-based arena indices, so that NULL stays the null object.
    return reinterpret_cast<FREObject>(static_cast<std::uintptr_t>(handleArena.size()));
}

FREResult ObjectHandles::lookup(FREObject handle, Value*& value) {
    value = nullptr;
    if (!active())
        return FRE_WRONG_THREAD;
    if (!handle)
        return FRE_OK;
    auto index = reinterpret_cast<std::uintptr_t>(handle);
    if (index > handleArena.size())
        return FRE_INVALID_OBJECT;
    value = &handleArena[index - 1];
    return FRE_OK;
}

}  // namespace rt
