#pragma once
// Story play: the board is the level of the learner's current story scene,
// the counter is a progress bar towards the level's candy target over all
// the learner's candies, and a learner's very first board shows no settings
// button. Owned by its board layer.
#include "board/BasePlayStrategy.h"

namespace quorvane {

class SoloPlayerWithStoryPlayStrategy : public BasePlayStrategy {
public:
    using BasePlayStrategy::BasePlayStrategy;

    // The scene adds the characters and begins at once.
    void onEnter() override;
    void onInitGame() override;
    std::shared_ptr<const SceneStrategy> getCurrentSceneStrategy() override;
    std::shared_ptr<CandyCounter> getCandyCounter(double x, double y, const std::string& iconName) override;
    // Clear on the first attempt, else the base's.
    int getSettingsButtonOpacityFor(int attempt) const override;
};

} // namespace quorvane
