/*
 * Picks the play strategy for a round record. Two-player modes use a registered maker when one is
 * present, and practice gets the solo board without story. Everything else, including an
 * unregistered two-player mode, gets the story strategy.
 */
#include "board/PlayStrategyFactory.h"

#include "board/GameBoardDetail.h"
#include "board/SoloPlayerWithStoryPlayStrategy.h"
#include "board/SoloPlayerWithoutStoryPlayStrategy.h"

namespace quorvane {

PlayStrategyFactory& PlayStrategyFactory::sharedInstance()
{
    static PlayStrategyFactory factory;
    return factory;
}

std::shared_ptr<PlayStrategy> PlayStrategyFactory::getPlayStrategyBy(std::shared_ptr<GameBoardDetail> detail) const
{
    if (!detail) {
        // A missing record is replaced by a new default one, and its mode then decides.
        detail = GameBoardDetail::create();
    }
    const int mode = detail->mode();
    if (mode == GameBoardDetail::ModeTwoDevices || mode == GameBoardDetail::ModeSplitScreen) {
        // An unregistered mode has had its error line: the child still gets a
        // board to play, the story's.
        if (const Maker* maker = twoPlayerStrategies.find(modeKey(mode))) {
            return (*maker)(std::move(detail));
        }
    }
    if (mode == GameBoardDetail::ModePractice) {
        return std::make_shared<SoloPlayerWithoutStoryPlayStrategy>(std::move(detail));
    }
    return std::make_shared<SoloPlayerWithStoryPlayStrategy>(std::move(detail));
}

} // namespace quorvane
