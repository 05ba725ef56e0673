#pragma once
// Practice play: 100 candies in 90 seconds in the learner's current world
// against a ruveduz met before, a counter of this round's candies, and no
// story progress. Owned by its board layer.
#include "board/BasePlayStrategy.h"

namespace quorvane {

class SoloPlayerWithoutStoryPlayStrategy : public BasePlayStrategy {
public:
    // A round ending with at least this many seconds left goes on on a new board.
    static constexpr std::int32_t RefreshMinimumSeconds = 16;

    using BasePlayStrategy::BasePlayStrategy;

    void onEnter() override;
    // Builds the board and uncovers it.
    void onInitGame() override;
    // A new practice level on every call.
    std::shared_ptr<const SceneStrategy> getCurrentSceneStrategy() override;
    std::int32_t getExistingCandiesCount() override;
    std::int32_t getTotalCandiesWithPlayerIncludingCurrentRound() override;
    // A ruveduz of an earlier board scene (drawn), else the level's.
    std::optional<std::string> getBadCharacterName(const SceneStrategy& level) override;
    bool shouldUpdateStoryProgress() const override { return false; }
    // A new board with the same record while enough time is left.
    bool refreshBoard() override;
};

} // namespace quorvane
