// Eating, scoring and hints (VortleScene, part of): what the candy power's
// reports do to the counters, the play history and the wrong-answer message;
// the ring of recent answers that brings a hint; a candy that a power
// changes.
#include "board/VortleScene.h"

#include <algorithm>

#include "board/CandyCounter.h"
#include "board/GameBoardDetail.h"
#include "board/PlayStrategy.h"
#include "data/util/QuorvaneRandom.h"
#include "equations/Equation.h"
#include "equations/EquationSummary.h"
#include "equations/Log.h"
#include "equations/SkillTypeValues.h"
#include "equations/generators/EquationGenerator.h"
#include "equations/generators/EquationGeneratorResponse.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/actions/MoveTo.h"
#include "platform/engine/actions/ScaleTo.h"
#include "platform/engine/actions/Spawn.h"
#include "platform/foundation/MainQueue.h"
#include "shell/media/FontUtil.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {

// Applies what the candy power reports: eating a correct, neutral or wrong candy changes the board
// detail's counts, writes the play history to the shared Log, and may end the round through
// endGameIfRequired. Only eats by the strategy's good character count for the player; any other
// eater counts toward the opponent. Each of the player's results goes into the lastNResults ring.
// When enough of them are wrong, a delayed scaffold() pulses correct candies and clears the ring.
// When a power changes a candy, generateNewEquation draws a fresh equation, the tile is redrawn,
// the equation list entry at the tile's index is swapped and the swap is logged. A tile's tag
// marks its state: eaten, correct, hinted, or the integer answer of a wrong sum.
void VortleScene::onChangeAnswer(const std::shared_ptr<Character>&, const std::shared_ptr<IconWithText>& tile)
{
    if (!tile || !equations) {
        return;
    }
    // Tiles that are not tied to an equation are left alone.
    const auto equationIndex = tiles.equationIndexOf(*tile);
    if (!equationIndex) {
        return;
    }
    // Read before redrawing, since the setters overwrite the tag; it tells the log whether the
    // replaced candy was still uneaten.
    const std::int64_t oldTag = tile->getTag();
    auto replacement = generateNewEquation();
    // With no summaries, or none able to make the drawn kind, the tile stays as it was.
    if (!replacement) {
        return;
    }
    if (replacement->isCorrect()) {
        setCorrectAnswer(*tile, *replacement);
    } else {
        setWrongAnswer(*tile, *replacement);
    }
    auto& list = equations->equations();
    // The tile is redrawn even when the index is past the end of the list; only the list swap and
    // the log entry are skipped.
    if (*equationIndex < list.size()) {
        auto old = list[*equationIndex];
        list[*equationIndex] = replacement;
        Log::getSharedInstance().replaceEquationDuringGamePlay(old, replacement, oldTag != TileTagEaten);
    }
    // A changed candy can leave no answers on the board, so the end check runs.
    endGameIfRequired();
}

std::shared_ptr<Equation> VortleScene::generateNewEquation()
{
    if (!equations || equations->equationsSummaries().empty()) {
        return nullptr;
    }
    QuorvaneRandom& random = QuorvaneRandom::getSharedInstance();
    // Correct or wrong is drawn at 1 in 2, before any summary is looked at.
    const bool correct = random.randomBetween(0, 1) == 1;
    // Each summary is tried once, in random order, so a board whose summaries
    // cannot make the wanted kind gives up instead of drawing for ever.
    std::vector<std::shared_ptr<EquationSummary>> order = equations->equationsSummaries();
    // A Fisher–Yates shuffle: with 3 summaries, slot 2 swaps with one of slots 0 to 2, then slot 1
    // swaps with slot 0 or 1.
    for (std::size_t index = order.size(); index > 1; --index) {
        const int drawn = random.randomBetween(0, static_cast<int>(index) - 1);
        std::swap(order[index - 1], order[static_cast<std::size_t>(drawn)]);
    }
    for (const auto& summary : order) {
        if (!summary || !summary->equationGenerator()) {
            continue;
        }
        const auto& generator = summary->equationGenerator();
        // The first summary that has a generator and passes its checks ends the search: what it
        // makes, even null, is returned.
        if (correct) {
            // A correct candy needs a chosen answer whose first value is valid for the skill type;
            // other summaries are skipped.
            if (summary->chosenAnswer().empty()
                || !SkillTypeValues::of(summary->skillType()).isValidAnswer(summary->chosenAnswer().front())) {
                continue;
            }
            auto made = generator->generateCorrectEquationFor(summary->skillType(), 0, summary->chosenAnswer());
            if (made) {
                // The summary's counter rises only when an equation was really made.
                summary->incrementTotalCorrectAnswers();
            }
            return made;
        }
        auto made = generator->generateWrongEquationFor(summary->skillType(), 0, summary->chosenAnswer(),
                                                        summary->allAnswers());
        if (made) {
            summary->incrementTotalWrongAnswers();
        }
        return made;
    }
    return nullptr;
}

void VortleScene::setCorrectAnswer(IconWithText& tile, const Equation& equation)
{
    // Every correct tile carries the same TileTagCorrect tag, whatever its answer.
    tile.updateWithEquation(equation, static_cast<int>(TileTagCorrect), true);
    // A longer new sum must still stay inside the candy's rim.
    const double iconScale = tile.getOriginalIconScale();
    tile.updateIconScale(iconScale, candyLabelScale(tile, iconScale));
}

void VortleScene::setWrongAnswer(IconWithText& tile, const Equation& equation)
{
    // A wrong tile carries its integer answer as its tag, and its icon scale is worked out afresh
    // rather than taken from the original scale.
    tile.updateWithEquation(equation, equation.intAnswer(), true);
    const double iconScale = computeCandyScale(tile);
    tile.updateIconScale(iconScale, candyLabelScale(tile, iconScale));
}

std::vector<Point> VortleScene::getAnswersPositions()
{
    return tiles.rightCells();
}

std::vector<Point> VortleScene::getInCorrectAnswersPositions()
{
    return tiles.wrongCells();
}

int VortleScene::getTotalCorrectAnswers()
{
    // Before equations exist, the count taken when the board was set up is returned.
    if (!equations) {
        return static_cast<int>(initialTotalCorrectAnswers);
    }
    return static_cast<int>(equations->getCorrectEquations().size());
}

void VortleScene::onCollectCandyBy(const std::shared_ptr<Character>& character, const Point& cell)
{
    if (strategy) {
        strategy->onCollectCandyBy(character, cell);
    }
}

void VortleScene::onEatCorrectAnswer(const std::shared_ptr<Character>& character,
                                     const std::shared_ptr<IconWithText>& tile, bool hinted)
{
    if (!tile || !strategy) {
        return;
    }
    // Only the good character earns player score, a log entry, tips and hint bookkeeping; any
    // other eater, or none, adds to the opponent's score.
    if (character && character == strategy->getGoodCharacter()) {
        // Eats of hinted candies are not written to the play history.
        if (!hinted) {
            createGameLogFor(*tile, true);
        }
        runTips(EatCorrectAnswerTipEvent);
        updateScore(true);
        showCandyCollected(*tile);
        // Resets the idle seconds the clock uses to decide on a hint.
        scaffoldTime = 0;
        setLastAnswer(CorrectResult);
    } else {
        updateOpponentScore(true);
    }
    // Whoever ate it, the tile is emptied and tagged as eaten.
    tile->update("", static_cast<int>(TileTagEaten), false);
    // Once the round is over no eating may end it a second time.
    if (!gameOver) {
        endGameIfRequired();
    }
}

void VortleScene::onEatNeutralAnswer(const std::shared_ptr<Character>& character, const std::shared_ptr<IconWithText>&)
{
    // A neutral eat counts only as activity: it resets the idle timer and changes no score.
    if (strategy && character && character == strategy->getGoodCharacter()) {
        scaffoldTime = 0;
    }
}

void VortleScene::onEatWrongAnswer(const std::shared_ptr<Character>& character,
                                   const std::shared_ptr<IconWithText>& tile)
{
    if (!tile || !strategy) {
        return;
    }
    // Read before the strategy flashes the message: the label tells whether
    // the child could see what was eaten.
    const bool labelShown = tile->getLabel() && tile->getLabel()->isVisible();
    // The strategy handles the wrong eat before the layer's own bookkeeping.
    strategy->eatWrongAnswerBy(character, tile);
    if (character && character == strategy->getGoodCharacter()) {
        // A wrong eat is logged only if its sum was visible when eaten.
        if (labelShown) {
            createGameLogFor(*tile, false);
        }
        runTips(EatWrongAnswerTipEvent);
        scaffoldTime = 0;
        setLastAnswer(WrongResult);
    }
    // The tile is emptied and tagged as eaten for any eater.
    tile->update("", static_cast<int>(TileTagEaten), false);
}

void VortleScene::flashWrongAnswer(const std::string& text, std::int64_t tag, int mode)
{
    // Without equations the flash shows an empty message.
    const std::string message = equations ? equations->getErrorMessage(text, static_cast<int>(tag)) : std::string{};
    flashMsg(message, mode, MistakeSounds[currentMistakeSoundIndex % MistakeSounds.size()]);
    // The sounds play in turn: with 3 sounds, indexes 0, 1, 2, 0 and so on.
    currentMistakeSoundIndex = (currentMistakeSoundIndex + 1) % MistakeSounds.size();
}

std::shared_ptr<IconWithText> VortleScene::createFlashMessage()
{
    const Size& win = getWinSize();
    auto message = IconWithText::create(FlashMessageText, FontUtil::headerFont(),
                                        static_cast<int>(FontUtil::largeFontSize() + FlashMessageExtraFontSize),
                                        Point{win.width * 0.5, win.height * 0.5}, static_cast<int>(FlashMessageTag),
                                        Color::white(), FlashMessageIcon, FlashMessagePath,
                                        Point{0.0, win.height / FlashMessageLabelDivisor});
    const auto& icon = message->getIconSprite();
    const double iconHeight = icon ? icon->getContentSize().height : 0.0;
    // The icon is scaled to the window height, so 480 high over a 240 icon gives 2; an icon of
    // zero height keeps scale 1.
    message->updateIconScale(iconHeight > 0.0 ? win.height / iconHeight : 1.0, 1.0);
    // White words on the orange banner read only with its dark rim (2.4:1 without).
    if (const auto& label = message->getLabel()) {
        label->setOutlineColor(FlashRimColor);
        // The rim width follows the font size, so it stays in proportion.
        label->setOutlineWidth(label->getFontSize() * FlashRimShare);
    }
    return message;
}

void VortleScene::updateScore(bool count)
{
    // With no strategy or detail the counters are left as they are.
    const auto& detail = strategy ? strategy->gameBoardDetail() : nullptr;
    if (!detail) {
        return;
    }
    if (count) {
        detail->setCandiesEaten(detail->candiesEaten() + 1);
        // The score is rebuilt from the candies eaten (multiplier 10 and 3 candies give 30), while
        // the opponent's score grows by the multiplier on each eat.
        detail->setScore(scoreMultiplier * detail->candiesEaten());
    }
    refreshPlayerScoreOnBoard();
}

void VortleScene::updateOpponentScore(bool count)
{
    const auto& detail = strategy ? strategy->gameBoardDetail() : nullptr;
    if (!detail) {
        return;
    }
    if (count) {
        detail->setCandiesEatenByOpponent(detail->candiesEatenByOpponent() + 1);
        detail->setScoreOfOpponent(detail->scoreOfOpponent() + scoreMultiplier);
    }
    refreshOpponentScoreOnBoard();
}

void VortleScene::refreshPlayerScoreOnBoard()
{
    const auto& detail = strategy ? strategy->gameBoardDetail() : nullptr;
    if (playerCounter && detail) {
        // The player's counter shows candies including this round against the round's target.
        playerCounter->update(strategy->getTotalCandiesWithPlayerIncludingCurrentRound(),
                              detail->totalCandiesToCollect(), CandyCounter::CounterTag, true);
    }
}

void VortleScene::refreshOpponentScoreOnBoard()
{
    const auto& detail = strategy ? strategy->gameBoardDetail() : nullptr;
    if (opponentCounter && detail) {
        opponentCounter->update(detail->candiesEatenByOpponent(), detail->totalCandiesToCollect(),
                                CandyCounter::CounterTag, true);
    }
}

void VortleScene::createGameLogFor(const IconWithText& tile, bool result)
{
    const auto index = equationIndexOf(tile);
    // Nothing is logged when the tile has no equation or its index is past the end of the list.
    if (!index || !equations || *index >= equations->equations().size()) {
        return;
    }
    Log::getSharedInstance().createGameLog(equations->equations()[*index],
                                           result ? Log::CorrectResult : Log::WrongResult);
}

void VortleScene::setLastAnswer(int value)
{
    // Writes the result into the ring and moves on with wraparound: with 5 slots, index 4 writes
    // slot 4 and the next write goes to slot 0.
    lastNResults[static_cast<std::size_t>(currentResultIndex) % lastNResults.size()] = value;
    currentResultIndex = (currentResultIndex + 1) % static_cast<int>(lastNResults.size());
    if (!hasMoreThanMWrongAnswers()) {
        return;
    }
    // A run-loop message, so the pause does not hold it; it holds the layer
    // weakly and does nothing once the layer has left or the round is over.
    const std::weak_ptr<VortleScene> weak = weakSelf<VortleScene>();
    // A run-loop message after HintDelaySeconds; the check below skips the hint if the layer left
    // or the round ended.
    MainQueue::getSharedInstance().asyncAfter(HintDelaySeconds, [weak] {
        auto self = weak.lock();
        if (self && self->isRunning() && !self->gameOver) {
            self->scaffold();
        }
    });
}

bool VortleScene::hasMoreThanMWrongAnswers() const
{
    // Counts ring entries below zero and calls for a hint once there are WrongAnswersForHint of
    // them.
    return std::count_if(lastNResults.begin(), lastNResults.end(), [](int value) { return value < 0; })
        >= WrongAnswersForHint;
}

void VortleScene::scaffold()
{
    auto positions = getAnswersPositions();
    // At most HintedCandies correct cells are hinted, the first ones in the order rightCells
    // returns them.
    if (positions.size() > static_cast<std::size_t>(HintedCandies)) {
        positions.resize(HintedCandies);
    }
    for (const auto& cell : positions) {
        auto tile = findTileForLocation(static_cast<int>(cell.x), static_cast<int>(cell.y));
        if (!tile) {
            continue;
        }
        playSound(HintSound);
        tile->inflateDeflateFor(HintPulseSeconds);
        // The tile is tagged TileTagHinted, which replaces the tag it had before.
        tile->setTag(TileTagHinted);
    }
    // Clearing the idle time and the ring keeps a hint from firing again at once.
    scaffoldTime = 0;
    resetLastNResult();
}

void VortleScene::showCandyCollected(const IconWithText& tile)
{
    const auto& icon = tile.getIconSprite();
    if (!icon || !playerCounter) {
        return;
    }
    // A copy that shares the candy's texture flies to the counter's icon and shrinks to nothing
    // over FlyingCandySeconds, while the tile itself is emptied.
    auto flying = Sprite::createWithTexture(icon->getTexture(), icon->getTextureRect());
    flying->setPosition(icon->getPosition());
    flying->setScale(icon->getScale());
    addChild(flying, FlyingCandyZ);
    flying->runAction(Spawn::create({MoveTo::create(FlyingCandySeconds, playerCounter->getIconPosition()),
                                     ScaleTo::create(FlyingCandySeconds, 0.0)}));
}

} // namespace quorvane
