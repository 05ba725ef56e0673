#pragma once
// The story's candy counter: a bar that fills from the left towards the
// level's candy target, over a dimmed background. Updates animate from what
// the bar shows to the new share on a later turn of the main loop. The bar
// and the background belong to the board's node tree once added.
#include <memory>

#include "board/CandyCounter.h"
#include "platform/engine/Size.h"

namespace quorvane {

class ProgressBar;
class Sprite;

class ProgressBarCandyCounter : public CandyCounter {
public:
    // The picture name that selects the long bar.
    static constexpr const char* LongIconName = "long";
    static constexpr const char* LongBarImage = "Assets/image/quorvane/result/candy_counter_bar_long.png";
    static constexpr const char* LongBackgroundImage = "Assets/image/quorvane/result/counter_background_long.png";
    static constexpr const char* BarImage = "Assets/image/quorvane/result/candy_counter_bar.webp";
    static constexpr const char* BackgroundImage = "Assets/image/quorvane/result/counter_background.webp";
    static constexpr int BarTag = 100;
    static constexpr int PowerBarTag = 500;
    static constexpr double BackgroundOpacity = 0.3;
    // The background spans this share of the view's width.
    static constexpr double WidthShare = 0.15;
    static constexpr double UpdateSeconds = 1.0;

    static std::shared_ptr<ProgressBarCandyCounter> create(std::int32_t existing, std::int32_t totalCandiesToCollect,
                                                           double x, double y, const std::string& iconName);
    // The bar's percentage for a count: 0 for a target below 1, full at or
    // above the target.
    static double percentageOf(std::int32_t count, std::int32_t totalCandiesToCollect);

    double getWidth() const override;
    void initWithExistingCandiesCount(std::int32_t existing, std::int32_t totalCandiesToCollect, double x, double y,
                                      const std::string& iconName) override;
    void addToParent(Node& parent, int z) override;
    void removeFromParentAndCleanup(bool cleanup) override;
    void setVisible(bool visible) override;
    std::shared_ptr<Node> getIcon() const override;
    Point getIconPosition() const override;
    void inflateDeflateFor(double seconds) override;
    void fadeTo(double opacity, double duration) override;
    // Animates the bar to the count's share on the next main-queue turn,
    // from what it shows then; tag and visibility are not used.
    void update(std::int32_t count, std::int32_t totalCandiesToCollect, std::int32_t tag, bool isVisible) override;
    void setScale(float scale);

    const std::shared_ptr<ProgressBar>& getPowerBar() const { return powerBar; }
    const std::shared_ptr<Sprite>& getProgressBackground() const { return progressBackground; }
    const Size& getSzWin() const { return szWin; }

private:
    Size szWin;
    std::shared_ptr<ProgressBar> powerBar;
    std::shared_ptr<Sprite> progressBackground;
};

} // namespace quorvane
