#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "extension/signals/ISlot.h"
#include "runtime/events/Function.h"

namespace ext {

// An immutable singly linked list of registrations. A node never changes once it has been made:
// every operation that "changes" a list returns a new list sharing the unchanged tail with the
// old one, so a dispatch walking a list never sees it change under it. Every list ends in the one
// empty list NIL().
class SlotList : public std::enable_shared_from_this<SlotList> {
  public:
    using Ptr = std::shared_ptr<const SlotList>;

    // A node of head followed by tail (NIL when tail is null). A null head with a tail throws
    // ArgumentError "Parameter head cannot be null."; a null head without a tail throws
    // "Parameters head and tail are null. Use the NIL element instead.", since only NIL() may
    // be empty.
    static Ptr make(std::shared_ptr<ISlot> head, Ptr tail = nullptr);
    static const Ptr& NIL();

    const std::shared_ptr<ISlot>& head() const { return head_; }
    const Ptr& tail() const { return tail_; }
    bool nonEmpty() const { return nonEmpty_; }

    std::uint32_t length() const;
    Ptr prepend(std::shared_ptr<ISlot> slot) const;
    Ptr append(std::shared_ptr<ISlot> slot) const;
    // Higher priorities first; equal priorities keep their registration order.
    Ptr insertWithPriority(std::shared_ptr<ISlot> slot) const;
    // The list without the first registration of the listener.
    Ptr filterNot(const rt::Function& listener) const;
    bool contains(const rt::Function& listener) const;
    std::shared_ptr<ISlot> find(const rt::Function& listener) const;
    std::string toString() const;

  private:
    struct Token {};

  public:
    SlotList(Token, std::shared_ptr<ISlot> head, Ptr tail);

  private:
    Ptr self() const { return shared_from_this(); }

    const std::shared_ptr<ISlot> head_;
    const Ptr tail_;
    const bool nonEmpty_;
};

}  // namespace ext
