#pragma once
// Scripted play on the manual clock: a tap script goes through the touch
// dispatcher at its times (as `quorvane --taps` does in a real run) while the
// director steps frame by frame. Times count from the harness's creation.
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "board/TapScriptPlayer.h"
#include "board/VortleScene.h"
#include "characters/GameController.h"
#include "platform/engine/Director.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/TapScript.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {

class ScriptedRound {
public:
    using Cell = std::pair<int, int>;

    ScriptedRound() : start(Clock::current().now()) {}

    // Queues the taps of a script, counted from the harness's start.
    void play(const std::string& script)
    {
        auto parsed = TapScript::parse(script);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        for (auto& tap : parsed.taps) {
            tap.seconds = std::max(0.0, tap.seconds - elapsed());
        }
        TapScriptPlayer::start(std::move(parsed.taps));
    }
    // Steps frames until `seconds` after the start.
    void runUntil(double seconds)
    {
        Director& director = Director::getSharedInstance();
        while (elapsed() < seconds) {
            director.advance(Director::kDefaultAnimationInterval);
        }
    }
    double elapsed() const { return Clock::current().now() - start; }

    static std::string tapOn(double seconds, const Cell& cell)
    {
        return fmt::format("{} {} {}\n", seconds, cell.first, cell.second);
    }
    // The cells whose candies match, in board order.
    static std::vector<Cell> cellsWhere(VortleScene& board, bool (*matches)(std::int64_t tag))
    {
        std::vector<Cell> cells;
        for (int row = 0; row < GridCellInfoRows; ++row) {
            for (int column = 0; column < GridCellInfoColumns; ++column) {
                const auto tile = board.findTileForLocation(column, row);
                if (tile && !tile->getString().empty() && matches(tile->getTag())) {
                    cells.emplace_back(column, row);
                }
            }
        }
        return cells;
    }
    static bool isHinted(std::int64_t tag) { return tag == GameController::TileTagHinted; }

private:
    double start;
};

} // namespace quorvane
