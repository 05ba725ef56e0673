#pragma once
// The candy counter of practice and two-player rounds: a candy picture with
// the count beside it, resting dimmed and lighting up when the count
// changes. A thin front over an IconWithText, which the board's node tree
// owns once added; the counter keeps a reference to it.
#include <memory>

#include "board/CandyCounter.h"
#include "platform/engine/Size.h"

namespace quorvane {

class IconWithText;

class DefaultCandyCounter : public CandyCounter {
public:
    static constexpr const char* IconPathFormat = "Assets/image/activities/math/vortlemenu/candies/%@.webp";
    // The icon stands a sixteenth of the view high, the count a twentieth.
    static constexpr double IconHeightShare = 0.0625;
    static constexpr double LabelHeightDivisor = 20.0;
    static constexpr double RestingOpacity = 0.3;
    // The highlight's fade up, then back down.
    static constexpr double HighlightUpSeconds = 0.25;
    static constexpr double HighlightDownSeconds = 1.0;

    static std::shared_ptr<DefaultCandyCounter> create(std::int32_t existing, std::int32_t totalCandiesToCollect,
                                                       double x, double y, const std::string& iconName);

    double getWidth() const override;
    // The target is not shown by this counter.
    void initWithExistingCandiesCount(std::int32_t existing, std::int32_t totalCandiesToCollect, double x, double y,
                                      const std::string& iconName) override;
    void addToParent(Node& parent, int z) override;
    void removeFromParentAndCleanup(bool cleanup) override;
    void setVisible(bool visible) override;
    std::shared_ptr<Node> getIcon() const override;
    Point getIconPosition() const override;
    void inflateDeflateFor(double seconds) override;
    void fadeTo(double opacity, double duration) override;
    // Shows the count and highlights label and icon; the target is not used.
    void update(std::int32_t count, std::int32_t totalCandiesToCollect, std::int32_t tag, bool isVisible) override;

    const std::shared_ptr<IconWithText>& getCandiesEaten() const { return candiesEaten; }
    const Size& getSzWin() const { return szWin; }

private:
    Size szWin;
    std::shared_ptr<IconWithText> candiesEaten;
};

} // namespace quorvane
