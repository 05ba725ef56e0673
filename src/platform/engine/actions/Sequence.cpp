/*
 * Plays steps one after another on one clock. The constructor drops null steps, takes the sum of
 * their durations as its own and stores each step's cumulative end. Update turns progress into
 * seconds, finishes every step whose end has passed, then gives the running step its share.
 * current and currentFinished carry the position between frames.
 */
#include "platform/engine/actions/Sequence.h"

#include <algorithm>
#include <numeric>

namespace quorvane {

namespace {
std::vector<std::shared_ptr<FiniteTimeAction>> withoutNulls(std::vector<std::shared_ptr<FiniteTimeAction>> steps)
{
    std::erase(steps, nullptr);
    return steps;
}

double totalDuration(const std::vector<std::shared_ptr<FiniteTimeAction>>& steps)
{
    return std::accumulate(steps.begin(), steps.end(), 0.0,
                           [](double sum, const auto& step) { return sum + step->getDuration(); });
}
} // namespace

std::shared_ptr<Sequence> Sequence::create(std::vector<std::shared_ptr<FiniteTimeAction>> actions)
{
    return std::shared_ptr<Sequence>(new Sequence(withoutNulls(std::move(actions))));
}

Sequence::Sequence(std::vector<std::shared_ptr<FiniteTimeAction>> steps)
    : ActionInterval(totalDuration(steps)), actions(std::move(steps))
{
    double end = 0.0;
    // Durations 1 and 2 give ends 1 and 3.
    for (const auto& step : actions) {
        end += step->getDuration();
        ends.push_back(end);
    }
}

std::shared_ptr<Action> Sequence::clone() const
{
    std::vector<std::shared_ptr<FiniteTimeAction>> copies;
    for (const auto& step : actions) {
        // Each step is copied with cloneFinite rather than shared with the copy.
        copies.push_back(step->cloneFinite());
    }
    auto copy = create(std::move(copies));
    copy->setTag(getTag());
    return copy;
}

void Sequence::startWithTarget(ActionTarget* target)
{
    ActionInterval::startWithTarget(target);
    current = -1;
    currentFinished = true;
}

void Sequence::stop()
{
    // A finished step already got stop() in update, so only a running one is forwarded.
    if (current >= 0 && !currentFinished) {
        actions[static_cast<std::size_t>(current)]->stop();
    }
    ActionInterval::stop();
}

void Sequence::cancel()
{
    if (current >= 0 && !currentFinished) {
        actions[static_cast<std::size_t>(current)]->cancel();
    }
    ActionInterval::cancel();
}

void Sequence::update(double t)
{
    const double now = t * getDuration();
    while (!isCancelled()) {
        if (current < 0 || currentFinished) {
            if (current + 1 >= static_cast<int>(actions.size())) {
                return;
            }
            ++current;
            currentFinished = false;
            // Started on the current target: nullptr once the sequence was detached.
            actions[static_cast<std::size_t>(current)]->startWithTarget(getTarget());
        }
        const auto step = actions[static_cast<std::size_t>(current)];
        const double end = ends[static_cast<std::size_t>(current)];
        const double start = end - step->getDuration();
        // kTimeEpsilon lets an end within rounding of now count as reached. With ends 1 and 3 and
        // t=0.5 (now 1.5), step 0 gets update(1) and stop, then step 1 starts and gets (1.5-1)/2 =
        // 0.25.
        if (t >= 1.0 || now + kTimeEpsilon >= end) {
            step->update(1.0);
            // If the sequence was cancelled during that update, it returns before stopping the
            // step or starting another.
            if (isCancelled()) {
                return;
            }
            step->stop();
            currentFinished = true;
            continue;
        }
        const double d = step->getDuration();
        step->update(d > 0.0 ? std::clamp((now - start) / d, 0.0, 1.0) : 1.0);
        return;
    }
}

} // namespace quorvane
