#include "runtime/extension/ObjectHandles.h"

#include <cstdint>
#include <deque>

namespace rt {

namespace {

thread_local std::deque<Value> arena;
thread_local int depth = 0;

}  // namespace

ObjectHandles::Frame::Frame() : start_(arena.size()) {
    ++depth;
}

ObjectHandles::Frame::~Frame() {
    --depth;
    arena.resize(start_);
}

bool ObjectHandles::active() {
    return depth > 0;
}

FREObject ObjectHandles::make(Value value) {
    if (value.isNullish())
        return nullptr;
    arena.push_back(std::move(value));
    // Handles are 1-based arena indices, so that NULL stays the null object.
    return reinterpret_cast<FREObject>(static_cast<std::uintptr_t>(arena.size()));
}

FREResult ObjectHandles::lookup(FREObject handle, Value*& value) {
    value = nullptr;
    if (!active())
        return FRE_WRONG_THREAD;
    if (!handle)
        return FRE_OK;
    auto index = reinterpret_cast<std::uintptr_t>(handle);
    if (index > arena.size())
        return FRE_INVALID_OBJECT;
    value = &arena[index - 1];
    return FRE_OK;
}

}  // namespace rt
