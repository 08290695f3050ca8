/*
 * Builds and queries the immutable slot list. An operation that changes a node in the middle
 * copies the heads in front of it into a vector. relink then rebuilds those heads in order in
 * front of a shared tail, leaving the old list intact. Every walk stops at the first node whose
 * nonEmpty_ is false, which is NIL.
 */
#include "extension/signals/SlotList.h"

#include <vector>

#include "runtime/core/Errors.h"

namespace ext {

namespace {

// Rebuilds the given nodes (in order) in front of rest.
SlotList::Ptr relink(const std::vector<std::shared_ptr<ISlot>>& front, SlotList::Ptr rest) {
    // Walking front backwards and prepending each head keeps the original order: front [a, b] over
    // rest R gives a -> b -> R.
    for (auto it = front.rbegin(); it != front.rend(); ++it)
        rest = SlotList::make(*it, rest);
    return rest;
}

}  // namespace

SlotList::SlotList(Token, std::shared_ptr<ISlot> head, Ptr tail)
    : head_(std::move(head)), tail_(std::move(tail)), nonEmpty_(head_ != nullptr) {}

const SlotList::Ptr& SlotList::NIL() {
    // A function-local static makes one shared empty node; its null tail is never read, because
    // walks stop on nonEmpty_ first.
    static const Ptr nil = std::make_shared<const SlotList>(Token{}, nullptr, nullptr);
    return nil;
}

SlotList::Ptr SlotList::make(std::shared_ptr<ISlot> head, Ptr tail) {
    if (head) {
        if (!tail)
            tail = NIL();
        return std::make_shared<const SlotList>(Token{}, std::move(head), std::move(tail));
    }
    if (tail)
        throw rt::ArgumentError("Parameter head cannot be null.");
    // The empty list exists once, as NIL().
    throw rt::ArgumentError("Parameters head and tail are null. Use the NIL element instead.");
}

std::uint32_t SlotList::length() const {
    std::uint32_t n = 0;
    for (const SlotList* p = this; p->nonEmpty_; p = p->tail_.get())
        ++n;
    return n;
}

SlotList::Ptr SlotList::prepend(std::shared_ptr<ISlot> slot) const {
    return make(std::move(slot), self());
}

SlotList::Ptr SlotList::append(std::shared_ptr<ISlot> slot) const {
    if (!slot)
        return self();
    if (!nonEmpty_)
        return make(std::move(slot));
    std::vector<std::shared_ptr<ISlot>> nodes;
    for (const SlotList* p = this; p->nonEmpty_; p = p->tail_.get())
        nodes.push_back(p->head_);
    // Every node is copied since the last one's tail must change, so append costs time and memory
    // linear in the length.
    return relink(nodes, make(std::move(slot)));
}

SlotList::Ptr SlotList::insertWithPriority(std::shared_ptr<ISlot> slot) const {
    if (!nonEmpty_)
        return make(std::move(slot));
    int priority = slot ? slot->priority() : 0;
    // Only a strictly higher priority than the head goes first; an equal priority falls through
    // and lands after the existing ones.
    if (head_->priority() < priority)
        return prepend(std::move(slot));
    std::vector<std::shared_ptr<ISlot>> front;
    const SlotList* p = this;
    // With priorities 5, 3, 3, 1 and a new 3, the walk takes 5, 3, 3 and the new node lands before
    // 1.
    while (p->nonEmpty_ && p->head_->priority() >= priority) {
        front.push_back(p->head_);
        p = p->tail_.get();
    }
    return relink(front, make(std::move(slot), p->nonEmpty_ ? p->self() : NIL()));
}

SlotList::Ptr SlotList::filterNot(const rt::Function& listener) const {
    if (!listener || !nonEmpty_)
        return self();
    // Removing the head needs no copying, since the old tail is the answer.
    if (head_->listener() == listener)
        return tail_;
    std::vector<std::shared_ptr<ISlot>> front;
    for (const SlotList* p = this; p->nonEmpty_; p = p->tail_.get()) {
        if (p->head_->listener() == listener)
            return relink(front, p->tail_);
        front.push_back(p->head_);
    }
    return self();
}

bool SlotList::contains(const rt::Function& listener) const {
    return find(listener) != nullptr;
}

std::shared_ptr<ISlot> SlotList::find(const rt::Function& listener) const {
    for (const SlotList* p = this; p->nonEmpty_; p = p->tail_.get()) {
        if (p->head_->listener() == listener)
            return p->head_;
    }
    return nullptr;
}

std::string SlotList::toString() const {
    std::string text = "[List ";
    for (const SlotList* p = this; p->nonEmpty_; p = p->tail_.get()) {
        text += p->head_->toString() + " -> ";
    }
    return text + "NIL]";
}

}  // namespace ext
