/*
 * Runs several actions on one target at once. Null actions are dropped and the duration is the
 * longest part's. startWithTarget starts every part and clears the finished flags. Update turns
 * progress into seconds, gives each part its own fraction and stops each part once its duration is
 * reached.
 */
#include "platform/engine/actions/Spawn.h"

#include <algorithm>

namespace quorvane {

namespace {
double longest(const std::vector<std::shared_ptr<FiniteTimeAction>>& parts)
{
    double result = 0.0;
    for (const auto& part : parts) {
        result = std::max(result, part->getDuration());
    }
    return result;
}
} // namespace

std::shared_ptr<Spawn> Spawn::create(std::vector<std::shared_ptr<FiniteTimeAction>> actions)
{
    std::erase(actions, nullptr);
    return std::shared_ptr<Spawn>(new Spawn(std::move(actions)));
}

Spawn::Spawn(std::vector<std::shared_ptr<FiniteTimeAction>> parts)
    : ActionInterval(longest(parts)), actions(std::move(parts))
{}

std::shared_ptr<Action> Spawn::clone() const
{
    std::vector<std::shared_ptr<FiniteTimeAction>> copies;
    for (const auto& part : actions) {
        copies.push_back(part->cloneFinite());
    }
    auto copy = create(std::move(copies));
    copy->setTag(getTag());
    return copy;
}

void Spawn::startWithTarget(ActionTarget* target)
{
    ActionInterval::startWithTarget(target);
    // Until this runs, finished is empty, so stop, cancel and update leave the parts alone.
    finished.assign(actions.size(), false);
    for (const auto& part : actions) {
        part->startWithTarget(target);
    }
}

void Spawn::stop()
{
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (i < finished.size() && !finished[i]) {
            actions[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::cancel()
{
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (i < finished.size() && !finished[i]) {
            actions[i]->cancel();
        }
    }
    ActionInterval::cancel();
}

void Spawn::update(double t)
{
    const double now = t * getDuration();
    for (std::size_t i = 0; i < actions.size() && i < finished.size(); ++i) {
        if (isCancelled()) {
            return;
        }
        if (finished[i]) {
            continue;
        }
        const auto part = actions[i];
        const double d = part->getDuration();
        // With parts of 1 and 4 seconds and t=0.5 (now 2), the first gets update(1) and stop, the
        // second 2/4 = 0.5.
        if (t >= 1.0 || now + kTimeEpsilon >= d) {
            part->update(1.0);
            // A cancel during the part's update ends this frame before the part is stopped.
            if (isCancelled()) {
                return;
            }
            part->stop();
            finished[i] = true;
        } else {
            part->update(d > 0.0 ? now / d : 1.0);
        }
    }
}

} // namespace quorvane
