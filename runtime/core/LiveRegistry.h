#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace rt {

// An ordered set of live objects of one kind (objects with frame listeners, playing clips,
// running timers) that the frame loop visits in registration order. An object holds the Handle
// of its entry; dropping the handle (or the object) only clears the entry, which the registry
// sweeps out later. So an object may outlive the registry it joined (an object held by a static
// when its runtime ends) and still let go of its handle safely. The loop may add or remove
// entries while it visits them: removed entries are skipped, added ones wait for the next visit.
template <class T>
class LiveRegistry {
    struct Entry {
        T* object;
    };

  public:
    // Membership of one object; empty when not registered.
    class Handle {
      public:
        Handle() = default;
        Handle(Handle&& other) noexcept = default;
        Handle& operator=(Handle&& other) noexcept {
            if (this != &other) {
                reset();
                entry_ = std::move(other.entry_);
            }
            return *this;
        }
        ~Handle() { reset(); }

        // Leaves the registry; touches only the entry, never the registry itself.
        void reset() {
            if (entry_) {
                entry_->object = nullptr;
                entry_.reset();
            }
        }
        explicit operator bool() const { return entry_ != nullptr; }

      private:
        friend class LiveRegistry;
        explicit Handle(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}
        std::shared_ptr<Entry> entry_;
    };

    LiveRegistry() = default;
    LiveRegistry(const LiveRegistry&) = delete;
    LiveRegistry& operator=(const LiveRegistry&) = delete;

    Handle add(T* object) {
        // Sweeps when the list has doubled since the last sweep, so that objects joining and
        // leaving without a visit in between cannot grow it without bound.
        if (visiting_ == 0 && entries_.size() >= sweepAt_)
            sweep();
        auto entry = std::make_shared<Entry>(Entry{object});
        entries_.push_back(entry);
        return Handle(std::move(entry));
    }

    // Calls f(T&) for every object registered before the call and still registered. Entries
    // found cleared are swept out afterwards (those cleared during the visit, at the next one).
    template <class F>
    void forEach(F&& f) {
        ++visiting_;
        struct Done {
            LiveRegistry& r;
            bool holes = false;
            ~Done() {
                if (--r.visiting_ == 0 && holes)
                    r.sweep();
            }
        } done{*this};
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (T* o = entries_[i]->object) {
                f(*o);
            } else {
                done.holes = true;
            }
        }
    }

    std::size_t size() const {
        return static_cast<std::size_t>(std::count_if(
            entries_.begin(), entries_.end(), [](const auto& e) { return e->object != nullptr; }));
    }

  private:
    void sweep() {
        std::erase_if(entries_,
                      [](const std::shared_ptr<Entry>& e) { return e->object == nullptr; });
        sweepAt_ = std::max<std::size_t>(kMinSweep, 2 * entries_.size());
    }

    static constexpr std::size_t kMinSweep = 64;
    std::vector<std::shared_ptr<Entry>> entries_;
    std::size_t sweepAt_ = kMinSweep;
    int visiting_ = 0;
};

}  // namespace rt
