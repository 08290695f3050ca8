#pragma once

#include <memory>

namespace rt {

class ClassInfo;

// Root of the runtime's class tree: every object that can be made by class name or tested with
// an instance-of check derives from it. Objects are held by std::shared_ptr.
class Object : public std::enable_shared_from_this<Object> {
  public:
    Object() = default;
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The class this object was constructed as through the class registry, or null when it was
    // constructed directly.
    const ClassInfo* classInfo() const { return classInfo_; }

    // A shared pointer of the requested type to this object (empty when it is not owned by one).
    template <class T>
    std::shared_ptr<T> sharedAs() {
        return std::dynamic_pointer_cast<T>(weak_from_this().lock());
    }

  private:
    friend class ClassInfo;
    const ClassInfo* classInfo_ = nullptr;
};

}  // namespace rt
