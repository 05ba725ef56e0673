#pragma once
// A screen to look at the parents' overlay views (`quorvane --screen
// AccordionDemo`): the grade selector above an accordion of three report
// sections, the first opened, laid over a plain screen. Built on every enter;
// its overlay views leave with it.
#include <memory>

#include "shell/screens/QuorvaneActLayerBase.h"

namespace quorvane {

class FenwoAccordionView;
class GradeView;
class OverlayView;
class SceneNode;

class AccordionDemoLayer : public QuorvaneActLayerBase {
public:
    static constexpr const char* ScreenName = "AccordionDemo";
    static constexpr const char* BackgroundImage = "Assets/image/quorvane/backgrounds/meadow.webp";
    static constexpr double CollapsedHeaderHeight = 64.0;
    static constexpr double ExpandedHeaderHeight = 150.0;
    static constexpr int DemoGrade = 3;

    // A scene holding a new demo layer.
    static std::shared_ptr<SceneNode> scene();

    void onEnter() override;
    void onExit() override;

private:
    std::shared_ptr<OverlayView> makeHeader(const std::string& text, double height) const;

    std::shared_ptr<OverlayView> container;
    std::shared_ptr<GradeView> gradeView;
};

} // namespace quorvane
