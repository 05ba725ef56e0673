#pragma once
// The credits: a red "Credits" title and below it a list of headings (green)
// and credit lines (white) that scrolls up by itself and starts again at the
// end, with an "Exit" button. Title and list are overlay views added on enter
// and taken away on exit. Its scene owns it; opened from the settings panel.
#include <memory>
#include <vector>

#include "menus/CreditDetailData.h"
#include "shell/screens/QuorvaneActLayerBase.h"

namespace quorvane {

class IconWithText;
class OverlayControlHost;
class OverlayScrollView;
class SceneNode;

class CreditsLayer : public QuorvaneActLayerBase {
public:
    static constexpr const char* ScreenName = "CreditsLayer";
    static constexpr std::int64_t LayerTag = 8888;
    static constexpr const char* TitleText = "Credits";
    // A dark starry night, plain behind the lines, so they read clearly.
    static constexpr const char* BackgroundImage = "Assets/image/quorvane/backgrounds/credits.webp";
    static constexpr const char* SampleLine = "Voice Artists";
    static constexpr const char* ScrollTimerKey = "scrollCreditsIfNotTouching";
    static constexpr const char* BlankLine = "\n";
    // The list is added in runs of this many lines; the screen adds one run.
    static constexpr std::size_t LinesPerRun = 100;
    static constexpr double LineSpacing = 1.5;
    // One point a tick. The scheduler fires at most once a frame, so at 30
    // frames a second the list moves 30 points a second, not 60.
    static constexpr double ScrollInterval = 1.0 / 60.0;
    static constexpr double ScrollStep = 1.0;
    static constexpr double RestartShare = 0.95;
    static constexpr double RestartOffsetDivisor = 10.0;
    static constexpr double TitleTopDivisor = 20.0;
    static constexpr double TitleHeightDivisor = 15.0;
    // The list starts this far down, or lower: below the "Exit" button's
    // word, as the list takes the touches over its whole frame.
    static constexpr double ListTopDivisor = 6.8;
    static constexpr double ListHeightShare = 0.8;
    static constexpr double ExitRaiseDivisor = 78.6;
    static constexpr Color HeadingColor{0.0, 1.0, 0.0, 1.0};
    static constexpr Color LineColor{1.0, 1.0, 1.0, 1.0};
    static constexpr Color TitleColor{1.0, 0.0, 0.0, 1.0};

    static std::shared_ptr<SceneNode> scene();
    // The credit lines in order: headings, names and blank lines.
    static std::vector<CreditDetailData> buildCredits();

    void onEnter() override;
    void onExit() override;

    // One tick of the scrolling.
    void scrollCreditsIfNotTouching();

    double getReferenceHeight() const { return referenceHeight; }
    const std::shared_ptr<OverlayScrollView>& getScrollView() const { return scrollView; }
    const std::shared_ptr<OverlayControlHost>& getCreditsHeader() const { return creditsHeader; }

private:
    // Builds the title and the list from `listTop` down (view points from
    // the top); answers the title's engine position.
    Point addCredits(double listTop);
    void addCreditsLabel();
    void addCreditFor(const std::vector<CreditDetailData>& credits);
    double measureReferenceHeight() const;
    // Where the list may start: below the Exit button's picture and word.
    double listTopBelow(const IconWithText& exit) const;

    std::shared_ptr<OverlayControlHost> creditsHeader;
    std::shared_ptr<OverlayScrollView> scrollView;
    double referenceHeight = 0.0;
    int currentYPosition = 0;
    std::size_t i = 0;
};

} // namespace quorvane
