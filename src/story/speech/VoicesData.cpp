/*
 * Implements the locked voice queue: the constructor copies the list (no list leaves it empty),
 * the player pops entries one by one and reports the end, and removeTarget cuts off both the queue
 * and the notice.
 */
#include "story/speech/VoicesData.h"

namespace quorvane {

VoicesData::VoicesData(const std::optional<VoiceList>& list, std::weak_ptr<void> target, DoneSelector selector)
    : doneTarget(std::move(target)), doneSelector(std::move(selector))
{
    if (list) {
        voices.assign(list->begin(), list->end());
    }
}

bool VoicesData::hasVoices() const
{
    const std::lock_guard lock(mutex);
    return !voices.empty();
}

std::optional<std::string> VoicesData::popFirstVoice()
{
    const std::lock_guard lock(mutex);
    if (voices.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> first = std::move(voices.front());
    voices.pop_front();
    return first;
}

void VoicesData::onDonePlayingVoices()
{
    std::shared_ptr<void> target;
    DoneSelector selector;
    {
        const std::lock_guard lock(mutex);
        target = doneTarget.lock();
        // The target and selector are copied under the lock, so a removeTarget on another thread
        // cannot change them mid-read.
        selector = doneSelector;
    }
    // Called outside the lock: the target may start a new queue from here.
    if (target && selector) {
        selector();
    }
}

void VoicesData::removeTarget()
{
    const std::lock_guard lock(mutex);
    doneTarget.reset();
    voices.clear();
}

} // namespace quorvane
