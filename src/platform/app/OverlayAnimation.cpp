/*
 * Runs overlay view animations from one process-wide registry. animate opens a capture window in
 * which OverlayView reports each view's first change through willChange, which records where the
 * view is drawn, and the changed model becomes the target. Each animation is a Running record with
 * one Track per view. A single queued run-loop tick at a time moves every tracked presentation
 * toward its model. Finished animations leave the registry before their completions run.
 */
#include "platform/app/OverlayAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/RunLoop.h"
#include "platform/foundation/Clock.h"

namespace quorvane {

namespace {
// State shared by all animations; Running records are stored as shared_ptr<void> and cast back
// with static_cast wherever they are read.
struct Registry {
    std::vector<std::shared_ptr<void>> running;
    // The animation whose block runs now.
    void* capturing = nullptr;
    bool tickQueued = false;
    RunLoop::CallId tickCall = 0;
    // Bumped by resetForTesting, so a tick queued under an older value returns without touching
    // the registry.
    std::uint64_t generation = 0;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

double lerp(double a, double b, double p)
{
    return a + (b - a) * p;
}
} // namespace

void OverlayAnimation::animate(double duration, const std::function<void()>& animations, Completion completion)
{
    animate(duration, 0.0, Curve::Linear, animations, std::move(completion));
}

void OverlayAnimation::animate(double duration, double delay, Curve curve, const std::function<void()>& animations,
                               Completion completion)
{
    auto running = std::make_shared<Running>();
    running->start = Clock::current().now();
    running->delay = std::max(0.0, delay);
    running->duration = std::max(0.0, duration);
    running->curve = curve;
    running->completion = std::move(completion);

    Registry& shared = registry();
    // Saving and restoring the outer capture lets an animate call inside another's block record
    // its own changes, after which the outer block goes on capturing.
    void* outer = shared.capturing;
    shared.capturing = running.get();
    if (animations) {
        animations();
    }
    shared.capturing = outer;

    // Views whose values did not change need no track.
    std::erase_if(running->tracks, [](const Track& track) {
        auto view = track.view.lock();
        return !view || view->getModel() == track.from;
    });
    shared.running.push_back(running);
    scheduleTick();
}

double OverlayAnimation::progress(Curve curve, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    if (curve == Curve::Linear || t >= 1.0) {
        return t;
    }
    // An under-damped spring that has settled (to a thousandth) by the end.
    const double zeta = kSpringDamping;
    // With damping 0.5, omega is 13.8 and the envelope exp(-6.9 t) is about 0.001 at t = 1. At t =
    // 0 the expression is 0, and the under-damped motion overshoots, so p can exceed 1 before
    // settling.
    const double omega = 6.9 / zeta;
    const double damped = omega * std::sqrt(1.0 - zeta * zeta);
    return 1.0 - std::exp(-zeta * omega * t) * (std::cos(damped * t) + zeta * omega / damped * std::sin(damped * t));
}

bool OverlayAnimation::isCapturing()
{
    return registry().capturing != nullptr;
}

void OverlayAnimation::willChange(OverlayView& view)
{
    auto* running = static_cast<Running*>(registry().capturing);
    if (running == nullptr) {
        return;
    }
    for (const Track& track : running->tracks) {
        if (track.view.lock().get() == &view) {
            return;
        }
    }
    // An older animation of the view gives it up to this one.
    stopAnimating(view);
    // From is the drawn value, not the model, so a view taken over mid-flight continues from where
    // it is seen.
    running->tracks.push_back(Track{view.weakAs<OverlayView>(), view.getPresentation()});
}

void OverlayAnimation::stopAnimating(const OverlayView& view)
{
    for (const auto& entry : registry().running) {
        auto* running = static_cast<Running*>(entry.get());
        const auto before = running->tracks.size();
        std::erase_if(running->tracks, [&view](const Track& track) { return track.view.lock().get() == &view; });
        // Recomputed only when this view was among the tracks: true once the last track goes,
        // false while any remain.
        if (running->tracks.size() != before) {
            running->lostViews = running->tracks.empty();
        }
    }
}

std::size_t OverlayAnimation::getRunningCount()
{
    return registry().running.size();
}

void OverlayAnimation::resetForTesting()
{
    Registry& shared = registry();
    if (shared.tickQueued) {
        RunLoop::getSharedInstance().cancel(shared.tickCall);
    }
    shared.running.clear();
    shared.capturing = nullptr;
    shared.tickQueued = false;
    ++shared.generation;
}

void OverlayAnimation::scheduleTick()
{
    Registry& shared = registry();
    // At most one tick is queued, and none while nothing runs, so ticking stops once the last
    // animation finishes.
    if (shared.tickQueued || shared.running.empty()) {
        return;
    }
    shared.tickQueued = true;
    const std::uint64_t generation = shared.generation;
    shared.tickCall = RunLoop::getSharedInstance().performAfterDelay(
        [generation] {
            if (registry().generation != generation) {
                return;
            }
            registry().tickQueued = false;
            tick();
        },
        kTickSeconds);
}

// Each of the frame's four numbers, alpha and scale moves by the same share p; for p = 0.25, an
// alpha going from 0 to 1 is 0.25.
OverlayView::State OverlayAnimation::interpolate(const OverlayView::State& from, const OverlayView::State& to, double p)
{
    OverlayView::State state;
    state.frame = Rect{lerp(from.frame.origin.x, to.frame.origin.x, p), lerp(from.frame.origin.y, to.frame.origin.y, p),
                       lerp(from.frame.size.width, to.frame.size.width, p),
                       lerp(from.frame.size.height, to.frame.size.height, p)};
    state.alpha = lerp(from.alpha, to.alpha, p);
    state.scale = lerp(from.scale, to.scale, p);
    return state;
}

void OverlayAnimation::tick()
{
    const double now = Clock::current().now();
    // Completions may start animations: work on a copy.
    const auto running = registry().running;
    std::vector<std::shared_ptr<void>> finished;
    for (const auto& entry : running) {
        auto* animation = static_cast<Running*>(entry.get());
        // With delay 0.1 and duration 0.3, a tick 0.25 s after animate gives elapsed 0.15 and t
        // 0.5, so a linear track is drawn halfway. A zero duration jumps straight to t = 1.
        const double elapsed = now - animation->start - animation->delay;
        if (elapsed < 0.0) {
            continue;
        }
        const double t = animation->duration > 0.0 ? elapsed / animation->duration : 1.0;
        const double p = progress(animation->curve, t);
        for (const Track& track : animation->tracks) {
            if (auto view = track.view.lock()) {
                // At t of 1 the model is copied rather than interpolated, so the view ends on
                // exactly its model values.
                view->setPresentation(t >= 1.0 ? view->getModel() : interpolate(track.from, view->getModel(), p));
            }
        }
        // An animation whose every view was taken over ends on its first tick after the delay,
        // before its duration runs out.
        if (t >= 1.0 || (animation->tracks.empty() && animation->lostViews)) {
            finished.push_back(entry);
        }
    }
    // All finished animations leave the registry before any completion runs, so a completion sees
    // only live animations and may start new ones.
    for (const auto& entry : finished) {
        std::erase(registry().running, entry);
    }
    for (const auto& entry : finished) {
        auto* animation = static_cast<Running*>(entry.get());
        if (animation->completion) {
            animation->completion(!animation->lostViews);
        }
    }
    scheduleTick();
}

} // namespace quorvane
