#pragma once
// Completion is reported to a target through an operation called with one
// object (events, animation queues, timeline listeners). The target is kept
// as an owned object, so whatever holds the pair keeps the target alive and
// a missing target means "no callback"; the operation is a callable, usually
// one of the target's member functions bound by selectorFor().
#include <any>
#include <functional>
#include <memory>

namespace quorvane {

using CallbackTarget = std::shared_ptr<void>;
using CallbackSelector = std::function<void(const std::any& object)>;

// The member function of the target as a selector. The target must outlive
// the selector, which it does while the holder of the pair owns the target.
template <class T>
CallbackSelector selectorFor(T* target, void (T::*method)(const std::any&))
{
    return [target, method](const std::any& object) { (target->*method)(object); };
}

// Calls the selector with the object; nothing happens without a target.
inline void performCallback(const CallbackTarget& target, const CallbackSelector& selector, const std::any& object)
{
    if (target && selector) {
        selector(object);
    }
}

// Whether two targets are the very same object, whatever type they were
// stored from (a void pointer of a base class may differ from a derived one's).
inline bool isSameTarget(const CallbackTarget& left, const CallbackTarget& right)
{
    return left && right && !left.owner_before(right) && !right.owner_before(left);
}

} // namespace quorvane
