#include "board/PlayStrategyFactory.h"

#include <spdlog/spdlog.h>

#include "board/GameBoardDetail.h"
#include "board/SoloPlayerWithStoryPlayStrategy.h"
#include "board/SoloPlayerWithoutStoryPlayStrategy.h"

namespace quorvane {

PlayStrategyFactory& PlayStrategyFactory::sharedInstance()
{
    static PlayStrategyFactory factory;
    return factory;
}

void PlayStrategyFactory::registerTwoPlayerStrategy(int mode, Maker maker)
{
    if (mode != GameBoardDetail::ModeTwoDevices && mode != GameBoardDetail::ModeSplitScreen) {
        return;
    }
    if (maker) {
        twoPlayerMakers[mode] = std::move(maker);
    } else {
        twoPlayerMakers.erase(mode);
    }
}

std::shared_ptr<PlayStrategy> PlayStrategyFactory::getPlayStrategyBy(std::shared_ptr<GameBoardDetail> detail) const
{
    if (!detail) {
        detail = GameBoardDetail::create();
    }
    const int mode = detail->mode();
    if (mode == GameBoardDetail::ModeTwoDevices || mode == GameBoardDetail::ModeSplitScreen) {
        const auto found = twoPlayerMakers.find(mode);
        if (found != twoPlayerMakers.end()) {
            return found->second(std::move(detail));
        }
        spdlog::warn("No play strategy for mode {} yet; the board plays as a story level", mode);
    }
    if (mode == GameBoardDetail::ModePractice) {
        return std::make_shared<SoloPlayerWithoutStoryPlayStrategy>(std::move(detail));
    }
    return std::make_shared<SoloPlayerWithStoryPlayStrategy>(std::move(detail));
}

} // namespace quorvane
