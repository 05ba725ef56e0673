/*
 * Reports every tip moment to the board as done at once, until exit clears the board.
 */
#include "board/NoTipsRunner.h"

#include "board/VortleScene.h"

namespace quorvane {

void NoTipsRunner::executeTipOnEvent(const std::string& event, const Parameters&, std::int32_t)
{
    if (board) {
        board->onTipForEventExecuted(event);
    }
}

} // namespace quorvane
