#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace rt {

// An ordered set of live objects of one kind (objects with frame listeners, playing clips,
// running timers) that the frame loop visits in registration order. Objects register from their
// constructors and unregister from their destructors, so entries are plain pointers; the loop may
// add or remove entries while it visits them: removed entries are skipped, added ones wait for
// the next visit.
template <class T>
class LiveRegistry {
  public:
    class Entry {
      public:
        T* object() const { return object_; }

      private:
        friend class LiveRegistry;
        explicit Entry(T* o) : object_(o) {}
        T* object_;
    };
    using Handle = std::shared_ptr<Entry>;

    Handle add(T* object) {
        Handle h(new Entry(object));
        entries_.push_back(h);
        return h;
    }

    void remove(Handle& handle) {
        if (!handle)
            return;
        handle->object_ = nullptr;
        handle.reset();
        ++holes_;
        if (visiting_ == 0 && holes_ > entries_.size() / 2)
            compact();
    }

    // Calls f(T&) for every object registered before the call and still registered.
    template <class F>
    void forEach(F&& f) {
        ++visiting_;
        struct Done {
            LiveRegistry& r;
            ~Done() {
                if (--r.visiting_ == 0 && r.holes_ > 0)
                    r.compact();
            }
        } done{*this};
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (T* o = entries_[i]->object_)
                f(*o);
        }
    }

    std::size_t size() const { return entries_.size() - holes_; }

  private:
    void compact() {
        std::erase_if(entries_, [](const Handle& e) { return e->object_ == nullptr; });
        holes_ = 0;
    }

    std::vector<Handle> entries_;
    std::size_t holes_ = 0;
    int visiting_ = 0;
};

}  // namespace rt
