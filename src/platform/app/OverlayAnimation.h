#pragma once
// Animations of overlay views: the changes made inside the animations block
// take effect in the model at once, and the drawn values move from where they
// were to the new ones over the duration, linearly or with a spring of
// damping 0.5. Ticks come from the run loop, not the director, so views
// animate while the engine is paused. The completion runs once, with false
// when a later change took every one of its views over. Main thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/app/OverlayView.h"

namespace quorvane {

class OverlayAnimation {
public:
    enum class Curve { Linear, Spring };
    using Completion = std::function<void(bool finished)>;

    static constexpr double kSpringDamping = 0.5;
    static constexpr double kTickSeconds = 1.0 / 30.0;

    static void animate(double duration, const std::function<void()>& animations, Completion completion = nullptr);
    static void animate(double duration, double delay, Curve curve, const std::function<void()>& animations,
                        Completion completion = nullptr);

    // Progress along the curve at time share t (0 to 1).
    static double progress(Curve curve, double t);

    // --- used by OverlayView ---
    // Inside an animations block: the view's change is animated.
    static bool isCapturing();
    // Before the first change of the view in the block: where it is drawn now.
    static void willChange(OverlayView& view);
    // The view was set outside an animation: running animations let it go.
    static void stopAnimating(const OverlayView& view);

    static std::size_t getRunningCount();
    // Drops every animation without completing it (tests).
    static void resetForTesting();

private:
    struct Track {
        std::weak_ptr<OverlayView> view;
        OverlayView::State from;
    };
    struct Running {
        double start = 0.0;
        double delay = 0.0;
        double duration = 0.0;
        Curve curve = Curve::Linear;
        std::vector<Track> tracks;
        Completion completion;
        bool lostViews = false;
    };

    static void tick();
    static void scheduleTick();
    static OverlayView::State interpolate(const OverlayView::State& from, const OverlayView::State& to, double p);
};

} // namespace quorvane
