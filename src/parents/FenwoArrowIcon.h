#pragma once
// The arrow in the header of a two-view accordion section: an up and a down
// picture lying on each other, one of them shown (down while collapsed). It
// takes no touches, so taps reach the header. Owned by the header.
#include <memory>
#include <string>

#include "platform/app/OverlayImageView.h"
#include "platform/app/OverlayView.h"

namespace quorvane {

class FenwoArrowIcon : public OverlayView {
public:
    static constexpr const char* ImagePath = "Assets/image/quorvane/report/%@.png";
    static constexpr const char* UpArrowImage = "up-arrow";
    static constexpr const char* DownArrowImage = "down-arrow";
    // The parts' frames in 768ths of the view height.
    static constexpr double PartX768 = -60.0;
    static constexpr double PartSide768 = 23.0;
    static constexpr double TurnSeconds = 0.5;

    static std::shared_ptr<FenwoArrowIcon> create(const Rect& frame);

    void pointUp();
    void pointDown();
    void pointUpAnimated(bool animated);
    void pointDownAnimated(bool animated);
    bool isPointingUp() const { return up && !up->isHidden(); }
    // The arrow's pictures carry their own colour.
    void setColor(const Color&) {}

    const std::shared_ptr<OverlayImageView>& getUpPart() const { return up; }
    const std::shared_ptr<OverlayImageView>& getDownPart() const { return down; }

private:
    static std::shared_ptr<OverlayImageView> makeArrowPart(const std::string& name);

    std::shared_ptr<OverlayImageView> up;
    std::shared_ptr<OverlayImageView> down;
};

} // namespace quorvane
