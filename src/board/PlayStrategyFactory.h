#pragma once
// Makes the play strategy of a round from its record's mode: 1 practice,
// 2 two devices, 3 split screen, anything else the story. The two-player
// strategies live with their own code and register their makers here at
// start-up; until one is registered its mode plays as the story (logged).
// One shared instance, main thread only.
#include <functional>
#include <map>
#include <memory>

namespace quorvane {

class GameBoardDetail;
class PlayStrategy;

class PlayStrategyFactory {
public:
    using Maker = std::function<std::shared_ptr<PlayStrategy>(std::shared_ptr<GameBoardDetail>)>;

    static PlayStrategyFactory& sharedInstance();

    std::shared_ptr<PlayStrategy> getPlayStrategyBy(std::shared_ptr<GameBoardDetail> detail) const;
    // Only the two-player modes (2 and 3) take makers; a maker replaces an
    // earlier one, none removes it.
    void registerTwoPlayerStrategy(int mode, Maker maker);

private:
    std::map<int, Maker> twoPlayerMakers;
};

} // namespace quorvane
