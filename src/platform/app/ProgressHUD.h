#pragma once
// A text-only message box over the whole screen ("Device info copied"): a
// dark rounded box with a label, centred and moved down by a y offset, and
// turned with the node's rotation. It takes no touches. Hiding removes it; a
// delayed hide runs on the run loop, so it fires while the director is
// paused. Like an alert, a shown box needs no owner.
#include <memory>
#include <string>

#include "platform/app/ScreenOverlay.h"
#include "platform/engine/Label.h"
#include "platform/engine/RunLoop.h"
#include "platform/engine/Sprite.h"

namespace quorvane {

class ProgressHUD : public ScreenOverlay {
public:
    // Above screens, below alerts.
    static constexpr int kZOrder = 900'000;
    // Points around the label.
    static constexpr double kDefaultMargin = 20.0;
    // Sizes in points on a 768-point-high view (scaled with the view).
    static constexpr double kLabelFontSize = 26.0;
    static constexpr double kCornerRadius = 10.0;
    static constexpr double kMaxWidthFraction = 0.8;
    static constexpr double kBoxOpacity = 0.8;

    static std::shared_ptr<ProgressHUD> create(const std::string& labelText = "");
    ProgressHUD();

    const std::string& getLabelText() const;
    void setLabelText(const std::string& text);
    // Points between the label and the box's edge.
    double getMargin() const { return margin; }
    void setMargin(double points);
    // Points from the view's centre down to the box's centre (negative: up).
    double getYOffset() const { return yOffset; }
    void setYOffset(double points);

    // Puts the box on screen; showing a shown box changes nothing.
    void show();
    // Takes the box off the screen and cancels a pending delayed hide.
    void hide();
    // Hides the box after `seconds` of run-loop time.
    void hideAfterDelay(double seconds);
    bool isShowing() const { return isPresented(); }

private:
    void layout();

    std::shared_ptr<Sprite> box;
    std::shared_ptr<Label> label;
    double margin = kDefaultMargin;
    double yOffset = 0.0;
    RunLoop::CallId pendingHide = 0;
};

} // namespace quorvane
