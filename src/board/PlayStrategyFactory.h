#pragma once
// Makes the play strategy of a round from its record's mode: 1 practice,
// 2 two devices, 3 split screen, anything else the story. The two-player
// strategies live with their own code and add their makers to the registry
// below at start-up (BoardRegistration); until one is there its mode plays
// as the story, after the registry's error line. One shared instance, main
// thread only.
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Registry.h"

namespace quorvane {

class GameBoardDetail;
class PlayStrategy;

class PlayStrategyFactory {
public:
    using Maker = std::function<std::shared_ptr<PlayStrategy>(std::shared_ptr<GameBoardDetail>)>;

    // The makers of the two-player modes, keyed by modeKey(mode). Only the
    // two-player modes are looked up here; the solo ones are the board's own.
    static inline Registry<Maker> twoPlayerStrategies{"two-player play strategy"};
    // A mode's key in the registry: its number as text.
    static std::string modeKey(int mode) { return std::to_string(mode); }

    static PlayStrategyFactory& sharedInstance();

    std::shared_ptr<PlayStrategy> getPlayStrategyBy(std::shared_ptr<GameBoardDetail> detail) const;
};

} // namespace quorvane
