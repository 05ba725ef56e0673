/*
 * Adapts a board layer to the tip runner. The constructor builds a TipExecutor with this object as
 * its scene, and each board call is then forwarded to it, keeping the status it hands back for the
 * next call. The runner's questions about the scene are answered from the board and its play
 * strategy, giving null, empty, zero or false when either is missing. Once onBeforeExit clears the
 * board pointer, the members that check it do nothing or return their empty default.
 */
#include "story/tips/BoardTipRunner.h"

#include "board/CandyCounter.h"
#include "board/GameBoardDetail.h"
#include "board/PlayStrategy.h"
#include "board/VortleScene.h"
#include "platform/engine/Label.h"
#include "shell/widgets/IconWithText.h"
#include "story/speech/SpeechBubble.h"
#include "story/tips/TipExecutionStatus.h"
#include "story/tips/TipExecutor.h"

namespace quorvane {

BoardTipRunner::BoardTipRunner(VortleScene& layer) : board(&layer)
{
    // The initializer list has already set the board pointer, so studentId() below can read it;
    // with no strategy the runner gets a null level.
    const auto& strategy = layer.playStrategy();
    const auto level = strategy ? strategy->getCurrentSceneStrategy() : nullptr;
    runner = std::make_unique<TipExecutor>(*this, level, studentId(), layer.getInstructions());
    // Taken at construction so isBlocked and the touch handlers have a status before any moment
    // has run.
    status = runner->getTipExecutionStatus();
}

BoardTipRunner::~BoardTipRunner() = default;

int BoardTipRunner::getAttempt() const
{
    return runner->getAttempt();
}

std::int32_t BoardTipRunner::studentId() const
{
    const auto& strategy = board ? board->playStrategy() : nullptr;
    // 0 stands for no learner when the board, its strategy or the strategy's id is missing.
    return strategy ? strategy->getStudentId().value_or(0) : 0;
}

void BoardTipRunner::executeTipOnEvent(const std::string& event, const Parameters& gameParameters, std::int32_t learner)
{
    if (board) {
        status = runner->executeTipOnEvent(event, gameParameters, learner);
    }
}

bool BoardTipRunner::isBlocked() const
{
    // Only the plain blocking code (1) counts; a timed block (2) does not send touches to the
    // runner.
    return board && status && status->isBlocked();
}

void BoardTipRunner::onTouchBegan()
{
    if (isBlocked()) {
        runner->onTouchBegan(*status);
    }
}

void BoardTipRunner::onTouchEnded(std::int32_t learner)
{
    if (isBlocked()) {
        status = runner->onTouchEnded(*status, learner);
    }
}

void BoardTipRunner::onContinueExecution(std::int32_t learner)
{
    // Unlike the touch handlers, this resumes under either blocking kind, or none.
    if (board && status) {
        status = runner->onContinueExecution(*status, learner);
    }
}

void BoardTipRunner::onBeforeExit()
{
    if (board) {
        runner->onBeforeExit();
    }
    // From here on the guarded members no longer reach the board.
    board = nullptr;
}

Node& BoardTipRunner::getSceneNode()
{
    return *board;
}

void BoardTipRunner::onTipForEventExecuted(const std::string& event)
{
    if (board) {
        board->onTipForEventExecuted(event);
    }
}

void BoardTipRunner::onBlockingTipExecuting()
{
    if (!board) {
        return;
    }
    if (status) {
        // Marked blocking before the board reacts, so isBlocked is already true inside
        // board->onBlockingTipExecuting; the runner then writes the tip's own code, which may be
        // the timed one.
        status->setStatus(TipExecutionStatus::StatusBlocking);
    }
    board->onBlockingTipExecuting();
}

void BoardTipRunner::onDynamicTipExecuted()
{
    if (board && status) {
        // The learner comes from the board's strategy, not from a caller.
        status = runner->onDynamicTipExecuted(*status, studentId());
    }
}

std::shared_ptr<SpeechBubble> BoardTipRunner::speechBubble() const
{
    // Also null when the board's bubble is not a SpeechBubble.
    return board ? std::dynamic_pointer_cast<SpeechBubble>(board->speechBubble()) : nullptr;
}

std::shared_ptr<CandyCounter> BoardTipRunner::candiesEatenLabel() const
{
    return board ? board->candiesEatenLabel() : nullptr;
}

std::shared_ptr<Node> BoardTipRunner::promptLabel() const
{
    return board ? board->promptLabel() : nullptr;
}

std::vector<std::shared_ptr<IconWithText>> BoardTipRunner::floatingSprites() const
{
    std::vector<std::shared_ptr<IconWithText>> candies;
    if (board) {
        for (const auto& node : board->getFloatingSprites()) {
            // Sprites of any other type are left out.
            if (auto candy = std::dynamic_pointer_cast<IconWithText>(node)) {
                candies.push_back(std::move(candy));
            }
        }
    }
    return candies;
}

std::shared_ptr<Character> BoardTipRunner::getBadCharacter() const
{
    return board ? board->getBadCharacter() : nullptr;
}

std::shared_ptr<Node> BoardTipRunner::getOverlay() const
{
    return board ? board->getOverlay() : nullptr;
}

bool BoardTipRunner::isVoiceEnabled() const
{
    const auto& strategy = board ? board->playStrategy() : nullptr;
    return strategy && strategy->isVoiceEnabled();
}

double BoardTipRunner::getDefaultDelayBeforeGameStart() const
{
    const auto& strategy = board ? board->playStrategy() : nullptr;
    return strategy ? strategy->getDefaultDelayBeforeGameStart() : 0.0;
}

int BoardTipRunner::getPlayMode() const
{
    const auto& strategy = board ? board->playStrategy() : nullptr;
    // 0 when there is no strategy or it has no board detail.
    return strategy && strategy->gameBoardDetail() ? strategy->gameBoardDetail()->mode() : 0;
}

std::int32_t BoardTipRunner::getCandiesEaten() const
{
    const auto& strategy = board ? board->playStrategy() : nullptr;
    return strategy && strategy->gameBoardDetail() ? strategy->gameBoardDetail()->candiesEaten() : 0;
}

void BoardTipRunner::setupHudWithMessage(const std::string& message)
{
    if (board) {
        board->setupHudWithMessage(message);
    }
}

void BoardTipRunner::hideHud()
{
    if (board) {
        board->hideHud();
    }
}

bool BoardTipRunner::showSkillFilter()
{
    return board && board->showSkillFilter();
}

} // namespace quorvane
