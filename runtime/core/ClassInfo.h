#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Errors.h"
#include "runtime/core/Object.h"

namespace rt {

// Constructor arguments of a class made by name: numbers only (a bitmap symbol takes width and
// height; most classes take none).
using ClassArgs = std::vector<double>;

// A class as the class registry knows it: its exact name, its base class (for instance-of
// tests) and, when it can be constructed by name, its factory.
class ClassInfo {
  public:
    using Factory = std::function<std::shared_ptr<Object>(const ClassArgs&)>;

    ClassInfo(std::string name, const ClassInfo* base, Factory factory)
        : name_(std::move(name)), base_(base), factory_(std::move(factory)) {}

    const std::string& name() const { return name_; }
    const ClassInfo* base() const { return base_; }
    bool constructible() const { return static_cast<bool>(factory_); }

    // True for this class and every class derived from it.
    bool isSubclassOf(const ClassInfo& other) const {
        for (const ClassInfo* c = this; c; c = c->base_) {
            if (c == &other)
                return true;
        }
        return false;
    }
    // True when the object was made as this class or as a class derived from it.
    bool isInstance(const Object& object) const {
        return object.classInfo() && object.classInfo()->isSubclassOf(*this);
    }

    // Errors: a class without a factory throws TypeError.
    std::shared_ptr<Object> construct(const ClassArgs& args = {}) const {
        if (!factory_) {
            throw TypeError("Error #1115: " + name_ + " is not a constructor.", 1115);
        }
        std::shared_ptr<Object> object = factory_(args);
        if (object)
            object->classInfo_ = this;
        return object;
    }

    // Constructs and converts to T. Errors: TypeError when the object is not a T.
    template <class T>
    std::shared_ptr<T> create(const ClassArgs& args = {}) const {
        auto object = construct(args);
        auto typed = std::dynamic_pointer_cast<T>(object);
        if (object && !typed) {
            throw TypeError("Error #1034: Type Coercion failed: cannot convert " + name_ +
                                " to the requested type.",
                            1034);
        }
        return typed;
    }

  private:
    std::string name_;
    const ClassInfo* base_;
    Factory factory_;
};

}  // namespace rt
