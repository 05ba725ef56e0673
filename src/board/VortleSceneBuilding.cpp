// Building a board (VortleScene, part of): the land, the header, the speech
// bubble and the candy tiles, from a pattern and new equations (player 1 or
// solo) or from the other player's begin message (player 2), and the begin
// message that player 1 sends.
#include "board/VortleScene.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <exception>
#include <set>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "board/CandyCounter.h"
#include "board/CandyShape.h"
#include "board/GameBoardDetail.h"
#include "board/PlayStrategy.h"
#include "board/SceneStrategy.h"
#include "characters/Character.h"
#include "characters/CharacterFactory.h"
#include "characters/land/LandGrid.h"
#include "characters/powers/NotifySceneOnMoveEventHandler.h"
#include "data/model/ResultSubType.h"
#include "data/model/Student.h"
#include "data/model/Topic.h"
#include "data/model/TopicResultSubType.h"
#include "data/services/AnalyticsSink.h"
#include "data/util/QuorvaneRandom.h"
#include "data/util/QuorvaneUtil.h"
#include "equations/Equation.h"
#include "equations/GridEquationMapper.h"
#include "equations/Log.h"
#include "equations/generators/EquationGeneratorResponse.h"
#include "equations/generators/EquationGenerators.h"
#include "equations/generators/PatternDetail.h"
#include "platform/audio/AudioEngine.h"
#include "platform/engine/Label.h"
#include "platform/engine/MemoryCensus.h"
#include "platform/foundation/HeapRelease.h"
#include "platform/skeleton/SkeletonNode.h"
#include "shell/effects/Weather.h"
#include "shell/media/FontUtil.h"
#include "shell/widgets/IconWithText.h"
#include "shell/widgets/TextPlate.h"

namespace quorvane {

namespace {
// The leading whole number of a text ("3 OR 5" gives 3), 0 without one.
std::int32_t leadingInteger(const std::string& text)
{
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}

// A skeleton's drawn height; other nodes by their bounding box.
double heightOf(const Node& node)
{
    if (const auto* skeleton = dynamic_cast<const SkeletonNode*>(&node)) {
        return skeleton->boundingBox().size.height;
    }
    return node.getBoundingBox().size.height;
}

bool isCandyPicture(std::int32_t index)
{
    return index >= 0 && index <= VortleScene::LastCandyPicture;
}
} // namespace

VortleScene::Failure VortleScene::initializeGridAndCharacters()
{
    const auto level = currentLevel();
    if (!level) {
        return "no level for the board";
    }
    createGrid(*level);
    strategy->addCharacters();
    // Only the player's monster tells the board where it went: the board
    // resets the idle time and the highlighted candy on its moves alone.
    if (const auto player = strategy->getGoodCharacter()) {
        player->addPower(NotifySceneOnMoveEventHandler::ClassName);
    }
    return std::nullopt;
}

void VortleScene::createGrid(const SceneStrategy& level)
{
    const int rows = std::clamp(strategy->getMaxRows(), 1, GridCellInfoRows);
    const std::string world = level.getWorldPathPrefix();
    landGrid = std::make_shared<LandGrid>(rows, BoardColumns, topOverhead(), bottomOverhead(), false, world,
                                          static_cast<float>(rows));
    const int endIndex = world == MagicWorld
        ? MagicLandEndIndex
        : QuorvaneRandom::getSharedInstance().randomBetween(0, HighestLandEndIndex);
    landGrid->addToParent(*this, 0, endIndex, rows);
    Weather::addWeather(*this, getBackground());
    addDiamondFireIfRequired(level);
}

void VortleScene::addDiamondFireIfRequired(const SceneStrategy& level)
{
    if (level.getWorldPathPrefix() != MagicWorld) {
        return;
    }
    const Size& win = getWinSize();
    const std::array<Point, 3> places{Point{win.width * 3.0 / 5.0, 0.0}, Point{win.width / 6.0, win.height * 0.28},
                                      Point{win.width * 6.0 / 7.0, win.height * 4.0 / 5.0}};
    for (std::size_t index = 0; index < places.size(); ++index) {
        auto fire = CharacterFactory::create(DiamondFireClass);
        if (!fire) {
            return;
        }
        if (const auto root = fire->getRootNode()) {
            const double height = heightOf(*root) / std::max(root->getScaleY(), 1e-9);
            if (height > 0.0) {
                root->setScale(win.height / DiamondFireHeightDivisor / height);
            }
            if (index == 1) {
                root->setRotation(SecondDiamondFireRotation);
            }
        }
        fire->setPosition(places[index]);
        fire->addToParent(*this, DiamondFireZ);
    }
}

void VortleScene::addHeaderLabels()
{
    const Size& win = getWinSize();
    const auto exitButton = getExitButton();
    const double headerY = exitButton ? exitButton->getPosition().y : win.height * 0.93;
    prompt = Label::create("", FontUtil::headerFont(), FontUtil::largeFontSize());
    prompt->setColor(Color::white());
    prompt->setOpacity(PromptOpacity);
    prompt->setPosition(Point{win.width * 0.5, headerY});
    addChild(prompt, PromptLabelZ, PromptLabelTag);

    timer = Label::create("", FontUtil::timerFont(), FontUtil::largeFontSize());
    timer->setColor(Color::fromBytes(TimerColorBytes[0], TimerColorBytes[1], TimerColorBytes[2]));
    timer->setOpacity(TimerOpacity);
    timer->setPosition(Point{win.width * TimerXShare, headerY});
    addChild(timer, TimerLabelZ, TimerLabelTag);
    showTime();

    const double promptX = prompt->getPosition().x;
    const double gap = (timer->getPosition().x - promptX) * 0.5;
    if (strategy->isCandyCounterForOpponentVisible()) {
        opponentCounter =
            strategy->buildCandiesEatenLabel(promptX + gap, headerY, strategy->getOpponentCandyCounterImage());
        const double opponentWidth = opponentCounter ? opponentCounter->getWidth() : 0.0;
        playerCounter = strategy->buildCandiesEatenLabel(promptX - gap - opponentWidth * 0.5, headerY,
                                                         strategy->getCandyCounterImage());
    } else {
        playerCounter = strategy->buildCandiesEatenLabel(promptX + gap, headerY, strategy->getCandyCounterImage());
    }
}

void VortleScene::showTime()
{
    if (!timer || !strategy) {
        return;
    }
    const int seconds = std::max(0, strategy->gameBoardDetail()->countTime());
    timer->setString(fmt::format(TimerFormat, seconds / 60, seconds % 60));
    TextPlate::fit(*timer);
    // The plate reaches past the text: its right end stays a plate's margin
    // inside the edge ("3:00" at 0.95 of the width reached past it).
    const Size& win = getWinSize();
    const double side = timer->getFontSize() * TextPlate::SidePadding;
    const double rightmost = win.width - 2.0 * side - timer->getContentSize().width * 0.5;
    timer->setPosition(Point{std::min(win.width * TimerXShare, rightmost), timer->getPosition().y});
}

std::optional<GameBeginMessage> VortleScene::initializeGame()
{
    if (!strategy) {
        return std::nullopt;
    }
    addHeaderLabels();
    strategy->addOverlay();
    std::shared_ptr<PatternDetail> pattern;
    if (const Failure failure = prepareNewBoard(pattern)) {
        logEventAndQuitGame(*failure);
        return std::nullopt;
    }
    placeCandies(*pattern);

    const std::string answerText = equations->getAllCombinedAnswers();
    finishBuilding(promptPrefixOfResponse(), answerText);
    hideHud();

    // A story level whose target the learner's candies already reach is not
    // played again: the story moves on, and no tip runs for it.
    if (isStoryLevelAlreadyWon()) {
        spdlog::info("{}", AlreadyWonLog);
        if (storySceneEnder) {
            storySceneEnder(getName());
        }
        return std::nullopt;
    }
    runTips(BeforeStartTipEvent);
    return buildBeginMessage(answerText);
}

VortleScene::Failure VortleScene::prepareNewBoard(std::shared_ptr<PatternDetail>& pattern)
{
    if (Failure failure = initializeGridAndCharacters()) {
        return failure;
    }
    const auto studentId = strategy->getStudentId();
    if (!studentId) {
        return "no learner for the board";
    }
    pattern = strategy->generateBoardPatternFor(strategy->gameBoardDetail()->mode());
    if (!pattern) {
        return "no board pattern";
    }
    return startNewGamePlay(*studentId, pattern->totalEquations());
}

VortleScene::Failure VortleScene::startNewGamePlay(std::int32_t studentId, int count)
{
    // The generators throw when the learner's play cannot be decided (no
    // skill to test, no prompt, no wanted answer), and the play history when
    // it cannot start the play: the board is where the game catches both.
    try {
        equations = generateEquations(studentId, count);
        if (equations) {
            Log::getSharedInstance().startGamePlayForEquations(equations, studentId);
        }
    } catch (const std::exception& failure) {
        return failure.what();
    }
    return equations ? Failure{} : Failure{"no equations"};
}

void VortleScene::placeCandies(const PatternDetail& pattern)
{
    GridEquationMapper::initializeGrid(cells);
    const auto& list = equations->equations();
    std::size_t next = 0;
    // Row by row, as the pattern is read: the equations fill the pattern's
    // cells in order, and every other cell is recorded empty, so the begin
    // message describes the whole grid to the other player.
    for (int y = 0; y < landGrid->rows(); ++y) {
        for (int x = 0; x < landGrid->cols(); ++x) {
            // A response shorter than the pattern leaves the rest of the cells empty.
            if (pattern.hasEquationAt(x, y) && next < list.size() && list[next]) {
                const auto& equation = list[next];
                const std::int64_t tag = equation->isCorrect() ? TileTagCorrect : equation->intAnswer();
                addToGrid(x, y, tag, equation);
                addEquation(x, y, tag, equation, next);
                ++next;
            } else {
                addToGrid(x, y, TileTagEmpty, nullptr);
            }
        }
    }
}

bool VortleScene::isStoryLevelAlreadyWon() const
{
    if (strategy->gameBoardDetail()->mode() != GameBoardDetail::ModeStory) {
        return false;
    }
    const auto studentId = strategy->getStudentId();
    const auto student = studentId ? Student::findByEntityId(*studentId) : nullptr;
    const auto level = currentLevel();
    return student && level && student->totalCandies().value_or(0) >= level->getTotalCandiesToCollect();
}

void VortleScene::initializeGameWithData(const GameBeginMessage& message)
{
    if (!strategy) {
        return;
    }
    addHeaderLabels();
    strategy->addOverlay();
    if (const Failure failure = prepareBoardFromMessage(message)) {
        logEventAndQuitGame(*failure);
        return;
    }
    const std::string answerText = placeCandiesFromMessage();
    finishBuilding(promptPrefixOfResponse(), answerText);
    runTips(BeforeStartTipEvent);
    strategy->onAfterInitFromData();
}

VortleScene::Failure VortleScene::prepareBoardFromMessage(const GameBeginMessage& message)
{
    if (Failure failure = initializeGridAndCharacters()) {
        return failure;
    }
    const auto& detail = strategy->gameBoardDetail();
    detail->setCountTime(message.countTime + 1);
    // One tick of the clock shows the message's seconds.
    detail->setCountTime(detail->countTime() - 1);
    showTime();
    std::memcpy(&cells, &message.grid, sizeof(cells));
    // The play history throws when the message's cells do not map to the
    // store's skills (a message from a different curriculum): caught here,
    // where the board reports it and quits.
    try {
        equations = Log::getSharedInstance().startGamePlayForMessage(message, strategy->getStudentId().value_or(0));
    } catch (const std::exception& failure) {
        return failure.what();
    }
    return std::nullopt;
}

std::string VortleScene::placeCandiesFromMessage()
{
    initialTotalCorrectAnswers = 0;
    // The prompt lists every answer of the board, as player 1's does.
    EquationGeneratorResponse correctAnswers{nullptr};
    std::size_t next = 0;
    for (int y = 0; y < landGrid->rows(); ++y) {
        for (int x = 0; x < landGrid->cols(); ++x) {
            const GridCellInfo& cell = cells[x][y];
            if (!isCandyPicture(cell.candyIndex)) {
                continue;
            }
            // Counted as the play history built its response from the same
            // cells, row by row, so the index finds this tile's equation there.
            const auto equation = GridEquationMapper::mapToEquationFrom(cell, nullptr);
            if (equation) {
                addEquationAt(x, y, cell.tag, equation->description(), cell, next);
                if (equation->isCorrect()) {
                    ++initialTotalCorrectAnswers;
                    correctAnswers.answers().push_back(equation->correctAnswer());
                }
            }
            ++next;
        }
    }
    return correctAnswers.getAllCombinedAnswers();
}

std::shared_ptr<EquationGeneratorResponse> VortleScene::generateEquations(std::int32_t studentId, int count)
{
    return EquationGenerators::getSharedInstance().generateFor(studentId, count);
}

std::string VortleScene::promptPrefixOfResponse() const
{
    const auto prompted = equations ? equations->topicResultSubType() : nullptr;
    return prompted ? prompted->promptPrefix().value_or("") : "";
}

void VortleScene::finishBuilding(const std::string& promptPrefix, const std::string& answerText)
{
    showPrompt(promptPrefix, answerText);
    updateScores();
    addSpeechBubble();
    setUserInteractionEnabled(true);
    parameters = {{AnswerParameter, answerText}, {ResultTypeParameter, promptPrefix}};
    // The cells of the right candies, so a scripted or reported round can be followed.
    spdlog::info("Board ready, \"{} {}\"; right candies at{}", promptPrefix, answerText, tiles.describeRightCells());
    // The last round and its result screen are gone by now: what they freed
    // goes back to the system rather than stay resident.
    HeapRelease::giveBackFreePages();
    // Taken at the same point of every round, once the last round and its
    // result screen are gone: what they kept shows as a count that climbs
    // from board to board.
    spdlog::info("Memory as the board is ready: {}, decoded sounds {:.1f} MB", MemoryCensus::take().describe(),
                 static_cast<double>(AudioEngine::getSharedInstance().backend().getDecodedBytes()) / (1024.0 * 1024.0));
}

void VortleScene::showPrompt(const std::string& promptPrefix, const std::string& answerText)
{
    if (prompt) {
        prompt->setString(fmt::format(PromptFormat, promptPrefix, answerText));
        TextPlate::fit(*prompt);
    }
}

void VortleScene::updateScores()
{
    const auto& detail = strategy->gameBoardDetail();
    if (playerCounter) {
        playerCounter->update(strategy->getTotalCandiesWithPlayerIncludingCurrentRound(),
                              detail->totalCandiesToCollect(), CandyCounter::CounterTag,
                              strategy->isCandyCounterVisible());
    }
    if (opponentCounter) {
        opponentCounter->update(detail->candiesEatenByOpponent(), detail->totalCandiesToCollect(),
                                CandyCounter::CounterTag, strategy->isCandyCounterForOpponentVisible());
    }
}

void VortleScene::addSpeechBubble()
{
    const Size& win = getWinSize();
    const int fontSize = QuorvaneUtil::getSharedInstance().unitToFontSize(SpeechFontUnits);
    const Point at{win.width * 0.5, win.height / SpeechYDivisor};
    const double finalWidth = win.width / SpeechWidthDivisor;
    if (speechBubbleMaker) {
        bubble = speechBubbleMaker(SpeechBubbleText, FontUtil::headerFont(), fontSize, at,
                                   static_cast<int>(SpeechBubbleTag), finalWidth);
    }
    if (!bubble) {
        bubble =
            IconWithText::create(SpeechBubbleText, FontUtil::headerFont(), fontSize, at,
                                 static_cast<int>(SpeechBubbleTag), Color::black(), SpeechBubbleIcon, SpeechBubblePath);
    }
    bubble->updateIconOpacity(0.0, 0.0);
    static_assert(QuorvaneActLayerBase::FlashMessageZ > SpeechBubbleZ,
                  "a wrong answer's card stands over the coach's bubble");
    // Through the widget, so a speech bubble brings its tap label and cue.
    bubble->addToParent(*this, SpeechBubbleZ);
    bubble->setTag(SpeechBubbleTag);
}

void VortleScene::addToGrid(int x, int y, std::int64_t tag, const std::shared_ptr<Equation>& equation)
{
    if (x < 0 || x >= GridCellInfoColumns || y < 0 || y >= GridCellInfoRows) {
        return;
    }
    GridCellInfo& cell = cells[x][y];
    if (equation) {
        GridEquationMapper::mapToGridCellInfoFrom(equation, cell);
    }
    cell.i = x;
    cell.j = y;
    cell.tag = static_cast<std::int32_t>(tag);
    cell.candyIndex = GridCellInfo::NoCandy;
}

void VortleScene::addEquation(int x, int y, std::int64_t tag, const std::shared_ptr<Equation>& equation,
                              std::size_t equationIndex)
{
    GridCellInfo& cell = cells[x][y];
    cell.candyIndex = getCandyIndexFor(x, y);
    addEquationAt(x, y, tag, equation->description(), cell, equationIndex);
}

void VortleScene::addEquationAt(int x, int y, std::int64_t tag, const std::string& text, const GridCellInfo& cell,
                                std::size_t equationIndex)
{
    if (text.empty() || !landGrid || !isCandyPicture(cell.candyIndex)) {
        return;
    }
    const Point point = landGrid->grid2ContentCoord(static_cast<float>(x), static_cast<float>(y));
    auto tile = makeCandyTile(text, cell.candyIndex, point, tag);
    tile->setName(tileName(x, y));
    tile->addToParent(*this, CandyTileZ);
    getFloatingSprites().push_back(tile);
    tiles.add(tile, equationIndex, x, y);
}

std::shared_ptr<IconWithText> VortleScene::makeCandyTile(const std::string& text, int candyIndex,
                                                         const Point& landPoint, std::int64_t tag) const
{
    const std::size_t picture = isCandyPicture(candyIndex) ? static_cast<std::size_t>(candyIndex) : 0;
    auto tile = IconWithText::create(text, FontUtil::numberFont(), FontUtil::candyFontSize(), landPoint,
                                     static_cast<int>(tag), Color::black(), CandyPictures[picture], CandyPathFormat);
    const double iconScale = computeCandyScale(*tile);
    tile->updateIconScale(iconScale, candyLabelScale(*tile, iconScale));
    tile->updateIconOpacity(1.0, CandyLabelOpacity);
    const double iconHeight = tile->getIconSprite() ? tile->getIconSprite()->getContentSize().height : 0.0;
    const Point standing{landPoint.x, landPoint.y + iconHeight * iconScale * 0.5};
    tile->updateIconPosition(standing, standing);
    return tile;
}

int VortleScene::getCandyIndexFor(int x, int y) const
{
    return getCandyIndexFor(cells, x, y);
}

int VortleScene::getCandyIndexFor(const Grid& cells, int x, int y)
{
    std::set<int> neighbours;
    const auto add = [&](int column, int row) {
        if (column >= 0 && column < GridCellInfoColumns && row >= 0 && row < GridCellInfoRows) {
            neighbours.insert(cells[column][row].candyIndex);
        }
    };
    if (x > 0) {
        add(x - 1, y);
    }
    if (y > 0) {
        add(x, y - 1);
        if (x > 0) {
            add(x - 1, y - 1);
        }
        if (x <= BoardColumns - 2) {
            add(x + 1, y - 1);
        }
    }
    QuorvaneRandom& random = QuorvaneRandom::getSharedInstance();
    // At most four pictures are ruled out, so a draw always succeeds soon.
    while (true) {
        const int index = random.randomBetween(0, LastCandyPicture);
        if (index != GridCellInfo::NoCandy && !neighbours.contains(index)) {
            return index;
        }
    }
}

double VortleScene::computeCandyScale(const IconWithText& tile) const
{
    const auto& icon = tile.getIconSprite();
    const double iconWidth = icon ? icon->getContentSize().width : 0.0;
    if (iconWidth <= 0.0) {
        return 1.0;
    }
    // Measured on one line, as the candy's label draws it: wrapped at the
    // picture's width a long sum ("10+10") measured narrower than it shows.
    const double textWidth = Label::measure(tile.getString(), tile.getFont(), tile.getFontSize()).width;
    const double cellWidth = landGrid ? landGrid->cellWidth() : 0.0;
    return std::max(CandyTextScale * textWidth / iconWidth, getDeviceScale() * cellWidth / iconWidth);
}

double VortleScene::computeLabelScale() const
{
    return QuorvaneUtil::getSharedInstance().isIpad() ? TabletLabelScale : PhoneLabelScale;
}

double VortleScene::candyLabelScale(const IconWithText& tile, double iconScale) const
{
    const auto& icon = tile.getIconSprite();
    const Size picture = icon ? icon->getContentSize() : Size{};
    const Size text = tile.getLabel() ? tile.getLabel()->getContentSize() : Size{};
    if (picture.width <= 0.0 || picture.height <= 0.0 || text.width <= 0.0 || iconScale <= 0.0) {
        return computeLabelScale();
    }
    // A candy sized by its cell (the phone's labels are drawn larger) may
    // be narrower than its sum at full size: the sum shrinks to fit it.
    const double byWidth = std::min(computeLabelScale(), CandyTextShare * picture.width * iconScale / text.width);
    // And the sum's box stays inside the rim of its candy's own shape (the
    // purple egg is far narrower than its picture), in the art's units.
    const Size inUnits{text.width * CandyShape::kPictureUnits / (picture.width * iconScale),
                       text.height * CandyShape::kPictureUnits / (picture.height * iconScale)};
    return CandyShape::of(tile.getIcon()).fitScale(inUnits, byWidth);
}

double VortleScene::getDeviceScale() const
{
    return QuorvaneUtil::getSharedInstance().isIpad() ? TabletDeviceScale : PhoneDeviceScale;
}

GameBeginMessage VortleScene::buildBeginMessage(const std::string& answerText) const
{
    GameBeginMessage message;
    message.countTime = strategy ? strategy->gameBoardDetail()->countTime() : 0;
    message.answer = leadingInteger(answerText);
    std::memcpy(&message.grid, &cells, sizeof(cells));
    const auto prompted = equations ? equations->topicResultSubType() : nullptr;
    if (prompted) {
        if (const auto subType = prompted->resultSubType()) {
            message.resultSubType = subType->subTypeEnumValue().value_or(0);
        }
        if (const auto topic = prompted->topic()) {
            message.setTopicCode(topic->code().value_or(""));
        }
    }
    return message;
}

void VortleScene::logEventAndQuitGame(const std::string& failure)
{
    spdlog::error(fmt::runtime(FailureLog), failure);
    AnalyticsSink::current().logAnalyticsEventWithCategory(FailureCategory, FailureAction, failure);
    onQuitClicked(nullptr);
}

} // namespace quorvane
