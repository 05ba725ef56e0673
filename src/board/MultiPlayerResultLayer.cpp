/*
 * Builds the result screen shown after a two-player round, from its own GameBoardDetail. setupWith
 * lays out a row of blank stars and a hidden row of gold stars, each side's candy count with its
 * counter image, the outcome judged by candies, the wins and losses in split screen, and the
 * buttons. It then schedules a reveal that plays the fanfare and uncovers the earned gold stars
 * one by one, each with a particle burst. Split screen puts two of these layers on one scene,
 * turned towards each player, and only player 1's layer adds the buttons. Rematch reuses a clone
 * of the detail; two devices starts a fresh two-device board.
 */
#include "board/MultiPlayerResultLayer.h"

#include <algorithm>
#include <array>
#include <utility>

#include <spdlog/spdlog.h>

#include "board/GameBoardDetail.h"
#include "board/MultiPlayerPlayStrategy.h"
#include "board/VortleScene.h"
#include "characters/GameController.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/Sprite.h"
#include "shell/effects/CCExplosion.h"
#include "shell/media/FontUtil.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/widgets/IconWithText.h"
#include "shell/widgets/TextPlate.h"

namespace quorvane {

namespace {
// Keys for the one-shot reveal and the repeating star timer; onExit unschedules both.
constexpr const char* RevealKey = "multiPlayerResultReveal";
constexpr const char* NextStarKey = "multiPlayerResultNextStar";

// Puts value in place of the first IconNamePlaceholder in format; a format without the placeholder
// comes back unchanged.
std::string filled(const std::string& format, const std::string& value)
{
    std::string text = format;
    const auto at = text.find(IconWithText::IconNamePlaceholder);
    if (at != std::string::npos) {
        text.replace(at, std::char_traits<char>::length(IconWithText::IconNamePlaceholder), value);
    }
    return text;
}

// The burst of each star: angle, angle variance and x gravity, left to right.
struct Burst {
    double angle;
    double angleVariance;
    double xGravity;
};
// Indexed by the star's position in its row (0 left, 1 center, 2 right), which showStarsByTag
// derives from the tag.
constexpr std::array<Burst, 3> Bursts{{{180.0, 90.0, -60.0}, {0.0, 360.0, 0.0}, {360.0, 90.0, 60.0}}};
} // namespace

std::shared_ptr<Node> MultiPlayerResultLayer::create()
{
    return std::make_shared<MultiPlayerResultLayer>();
}

std::shared_ptr<SceneNode> MultiPlayerResultLayer::scene()
{
    // A scene built from the fixed values set below rather than from a finished round.
    auto engineScene = SceneNode::create();
    auto detail = GameBoardDetail::create();
    detail->setMode(GameBoardDetail::ModeSplitScreen);
    detail->setIsPlayer1(true);
    detail->setCandiesEaten(9);
    detail->setCandiesEatenByOpponent(6);
    detail->setTotalCorrectAnswers(12);
    detail->setScore(90);
    detail->setScoreOfOpponent(60);
    detail->setWins(2);
    detail->setOtherWins(1);
    // Turned and placed as the two halves of a split screen place theirs.
    for (const auto& [angle, record] :
         {std::pair{VortleScene::PlayerLayerAngle, detail},
          std::pair{VortleScene::SecondLayerAngle, detail->cloneAndSwapPlayerInformation()}}) {
        auto layer = std::make_shared<MultiPlayerResultLayer>();
        engineScene->addChild(layer, GameController::ResultLayerZ);
        const Size& win = layer->getWinSize();
        if (win.width > 0.0 && win.height > 0.0) {
            // Fits the turned layer into half the screen. For example, a 1024x768 window gives
            // min(1024/1536, 768/1024) = min(0.667, 0.75) = 0.667. The positive angle goes to the
            // left quarter and any other angle to the right quarter. A zero-sized window skips the
            // layout so nothing divides by zero.
            layer->setScale(std::min(win.width / (2.0 * win.height), win.height / win.width));
            layer->setAnchorPoint(Point{0.5, 0.5});
            layer->setPosition(Point{win.width * (angle > 0 ? 0.25 : 0.75), win.height * 0.5});
            layer->setRotation(angle);
        }
        // Runs after addChild, so the layer already has its parent when addNavigationButton looks
        // it up.
        layer->setupWith(VortleScene::ScreenName, record);
    }
    return engineScene;
}

MultiPlayerResultLayer::MultiPlayerResultLayer()
{
    setUserInteractionEnabled(true);
}

void MultiPlayerResultLayer::setupWith(const std::string& sceneName, const std::shared_ptr<GameBoardDetail>& detail)
{
    setupBackground(Background, BackgroundModeStretch);
    // Keeps detail->copy() of a given detail, or a fresh one when the detail is null.
    gameBoardDetail = detail ? detail->copy() : GameBoardDetail::create();
    setName(sceneName);

    const Size& win = getWinSize();
    // addStars adds both rows hidden. The loop then shows only the three blank stars (tags
    // center-1 to center+1), without bursts.
    addStars(BlankSuffix, BlankStarFactor, BlankCenterStarTag, win.width / BlankStarMarginDivisor);
    addStars("", GoldStarFactor, GoldCenterStarTag, win.width / GoldStarMarginDivisor);
    for (std::int64_t tag = BlankCenterStarTag - 1; tag <= BlankCenterStarTag + 1; ++tag) {
        showStarsByTag(tag, false);
    }
    // The reveal walks the gold tags upwards from here, one tag per star.
    currentStarTag = FirstGoldStarTag;
    numberOfStars = computeNumberOfStars();

    const bool player1 = gameBoardDetail->isPlayer1();
    // Your count sits at 1/3 of the width and theirs at 2/3. Each counter image follows that
    // side's player-1 flag.
    addCandyInformation(YoursText, win.width / 3.0, MultiPlayerPlayStrategy::getCandyCounterImageFor(player1),
                        gameBoardDetail->candiesEaten());
    addCandyInformation(TheirsText, 2.0 * win.width / 3.0, MultiPlayerPlayStrategy::getCandyCounterImageFor(!player1),
                        gameBoardDetail->candiesEatenByOpponent());
    addOutcome();
    if (gameBoardDetail->mode() == GameBoardDetail::ModeSplitScreen) {
        addWinsAndLosses();
    }
    addButtons();

    const std::weak_ptr<MultiPlayerResultLayer> weak = weakSelf<MultiPlayerResultLayer>();
    // Captures the layer weakly, so a layer that is gone before RevealDelay passes does nothing.
    scheduleOnce(
        RevealKey,
        [weak](double) {
            if (auto self = weak.lock()) {
                self->showStars();
            }
        },
        RevealDelay);
}

void MultiPlayerResultLayer::onExit()
{
    QuorvaneLayerBase::onExit();
    // Stops the reveal and star timers so they cannot fire on a layer that has left.
    unscheduleAllSelectors();
}

// --- stars ---

int MultiPlayerResultLayer::computeNumberOfStars() const
{
    // Gives 0 to 3 stars. Beating the opponent's score earns one, and a tie earns none. The share
    // of correct candies eaten then adds 2 at TopStarRatio or above, or 1 at MiddleStarRatio or
    // above. With 9 of 12 eaten the ratio is 0.75.
    int stars = 0;
    if (gameBoardDetail->score() > gameBoardDetail->scoreOfOpponent()) {
        ++stars;
    }
    // A board without correct candies earns nothing for eating.
    const std::int32_t total = gameBoardDetail->totalCorrectAnswers();
    const double ratio = total > 0 ? static_cast<double>(gameBoardDetail->candiesEaten()) / total : 0.0;
    if (ratio >= TopStarRatio) {
        stars += 2;
    } else if (ratio >= MiddleStarRatio) {
        stars += 1;
    }
    return stars;
}

void MultiPlayerResultLayer::addStars(const std::string& suffix, double sizeFactor, std::int64_t centerTag,
                                      double margin)
{
    const Size& win = getWinSize();
    const std::array<std::string, 3> formats{LeftStarFormat, CenterStarFormat, RightStarFormat};
    std::array<std::shared_ptr<Sprite>, 3> stars;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        // Each of the left, center and right formats gets the row's suffix in place of its
        // placeholder.
        stars[i] = Sprite::create(filled(formats[i], suffix));
        const double width = stars[i]->getContentSize().width;
        if (width > 0.0) {
            // Scales every star to win.width * sizeFactor / StarWidthDivisor wide. A sprite with
            // zero width keeps its scale.
            stars[i]->setScale(win.width * sizeFactor / StarWidthDivisor / width);
        }
        stars[i]->setVisible(false);
    }
    const double centerX = win.width * 0.5;
    // The side stars sit half the scaled center star's width plus margin away from the center, so
    // margin is the gap between the stars.
    const double offset = stars[1]->getContentSize().width * stars[1]->getScaleX() * 0.5 + margin;
    stars[0]->setPosition(Point{centerX - offset, win.height * SideStarHeightShare});
    stars[1]->setPosition(Point{centerX, win.height * CenterStarHeightShare});
    stars[2]->setPosition(Point{centerX + offset, win.height * SideStarHeightShare});
    for (std::size_t i = 0; i < stars.size(); ++i) {
        // Tags run centerTag-1, centerTag, centerTag+1 from left to right. showStarsByTag and the
        // Bursts index depend on that order.
        addChild(stars[i], StarZ, centerTag - 1 + static_cast<std::int64_t>(i));
    }
}

void MultiPlayerResultLayer::showStars()
{
    // Two halves of one screen sound one fanfare.
    if (gameBoardDetail->mode() != GameBoardDetail::ModeSplitScreen || gameBoardDetail->isPlayer1()) {
        playSound(FanfareSound);
    }
    if (numberOfStars > 0) {
        currentStar = 1;
        // The first star shows at once and any further ones come from the timer. The branch needs
        // numberOfStars > 1, so numberOfStars - 2 is never negative before the unsigned cast.
        showNextStar();
        if (numberOfStars > 1) {
            const std::weak_ptr<MultiPlayerResultLayer> weak = weakSelf<MultiPlayerResultLayer>();
            schedule(
                NextStarKey,
                [weak](double) {
                    if (auto self = weak.lock()) {
                        self->showNextStar();
                    }
                },
                StarInterval, static_cast<unsigned>(numberOfStars - 2), StarInterval);
        }
    }
    // The report sender is called only when installed; otherwise the absence is logged.
    if (reportSender.isInstalled()) {
        reportSender(false);
    } else {
        spdlog::info("No report sender yet: the weekly reports are not offered");
    }
}

void MultiPlayerResultLayer::showNextStar()
{
    // currentStar and currentStarTag both move forward even when the tag has no star.
    showStarsByTag(currentStarTag, true);
    ++currentStarTag;
    ++currentStar;
}

void MultiPlayerResultLayer::showStarsByTag(std::int64_t tag, bool explosion)
{
    const auto star = getChildByTag(tag);
    // A tag with no child is ignored, so showing past the last star changes nothing on screen.
    if (!star) {
        return;
    }
    star->setVisible(true);
    if (!explosion) {
        return;
    }
    // Hides the blank star underneath, which lies StarTagDistance below the gold tag.
    if (const auto blank = getChildByTag(tag - StarTagDistance)) {
        blank->setVisible(false);
    }
    // The gold left tag maps to 0. For example, GoldCenterStarTag + 1 gives index 2, the right
    // burst. A tag below the gold row wraps to a huge size_t and gets no burst.
    const auto index = static_cast<std::size_t>(tag - (GoldCenterStarTag - 1));
    if (index < Bursts.size()) {
        const Burst& burst = Bursts[index];
        CCExplosion::createIn(*this, star->getPosition(), burst.angle, burst.angleVariance, burst.xGravity,
                              ExplosionYGravity, ExplosionParticles);
    }
    playSound(StarSound);
}

// --- texts and counts ---

std::shared_ptr<Node> MultiPlayerResultLayer::addTitle(const std::string& text, const Point& at, const Color& color)
{
    auto label = Label::create(text, FontUtil::headerFont(), FontUtil::largeFontSize());
    label->setColor(color);
    label->setPosition(at);
    // Light words over the light result picture read only on a plate.
    TextPlate::fit(*label);
    // Every title shares TitleTag, so looking one up by tag finds only one of them.
    addChild(label, 0, TitleTag);
    return label;
}

void MultiPlayerResultLayer::addCandyInformation(const std::string& title, double x, const std::string& icon,
                                                 std::int32_t candies)
{
    const Size& win = getWinSize();
    // The title sits at 4/7 of the height and the count just below it, at 3.5/7.
    addTitle(title, Point{x, 4.0 * win.height / 7.0}, Color::white());
    auto widget = IconWithText::create(std::to_string(candies), FontUtil::scoreFont(), FontUtil::smallFontSize(),
                                       Point{x, 3.5 * win.height / 7.0}, static_cast<int>(CandiesTag), CountColor, icon,
                                       CounterIconPath);
    const auto& sprite = widget->getIconSprite();
    const auto& label = widget->getLabel();
    const double iconHeight = sprite ? sprite->getContentSize().height : 0.0;
    const double labelHeight = label ? label->getContentSize().height : 0.0;
    // The icon and the label are scaled to fixed fractions of the window height. A zero content
    // height keeps scale 1.
    const double iconScale = iconHeight > 0.0 ? win.height / CounterIconHeightDivisor / iconHeight : 1.0;
    const double labelScale = labelHeight > 0.0 ? win.height / CounterLabelHeightDivisor / labelHeight : 1.0;
    widget->updateIconScale(iconScale, labelScale);
    const double iconWidth = sprite ? sprite->getContentSize().width * iconScale : 0.0;
    // Moves the text right by the scaled icon width so the two do not overlap.
    widget->setLabelOffset(Point{iconWidth, 0.0});
    widget->addToParent(*this, CandiesZ);
}

void MultiPlayerResultLayer::addOutcome()
{
    const std::int32_t ours = gameBoardDetail->candiesEaten();
    const std::int32_t theirs = gameBoardDetail->candiesEatenByOpponent();
    // The outcome follows candies, not score: fewer is a loss, equal is a tie, more is a win. A
    // tie takes the win colour.
    const char* text = ours < theirs ? LossText : (ours == theirs ? TieText : WinText);
    const Color color = ours < theirs ? LossColor : WinColor;
    const Size& win = getWinSize();
    auto label = Label::create(text, FontUtil::headerFont(), FontUtil::largeFontSize());
    label->setColor(color);
    label->setPosition(Point{win.width * 0.5, 2.5 * win.height / 7.0});
    TextPlate::fit(*label);
    addChild(label);
}

void MultiPlayerResultLayer::addWinsAndLosses()
{
    const Size& win = getWinSize();
    const std::array<std::pair<const char*, std::int32_t>, 2> columns{
        {{WinsText, gameBoardDetail->wins()}, {LossesText, gameBoardDetail->otherWins()}}};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // Columns at 1/3 and 2/3 of the width line up under the candy columns. Losses show
        // otherWins().
        const double x = win.width * static_cast<double>(i + 1) / 3.0;
        addTitle(columns[i].first, Point{x, 2.0 * win.height / 7.0}, Color::white());
        auto number =
            Label::create(std::to_string(columns[i].second), FontUtil::headerFont(), FontUtil::largeFontSize());
        number->setColor(Color::white());
        number->setPosition(Point{x, 1.5 * win.height / 7.0});
        TextPlate::fit(*number);
        addChild(number);
    }
}

// --- buttons ---

void MultiPlayerResultLayer::addButtons()
{
    const Size& win = getWinSize();
    const std::weak_ptr<MultiPlayerResultLayer> weak = weakSelf<MultiPlayerResultLayer>();
    const auto quit = [weak] {
        if (auto self = weak.lock()) {
            self->onQuitClicked(self.get());
        }
    };
    const int mode = gameBoardDetail->mode();
    if (mode == GameBoardDetail::ModeSplitScreen) {
        // One pair between the two turned results: player 1's.
        if (!gameBoardDetail->isPlayer1()) {
            return;
        }
        addNavigationButton(QuitButtonTag, Point{win.width * 0.5, 8.0 * win.height / 20.0}, QuitIcon, "", quit);
        addNavigationButton(RematchButtonTag, Point{win.width * 0.5, 12.0 * win.height / 20.0}, RestartIcon, "",
                            [weak] {
                                if (auto self = weak.lock()) {
                                    self->onRematchWithSamePlayerClicked();
                                }
                            });
    } else if (mode == GameBoardDetail::ModeTwoDevices) {
        addNavigationButton(QuitButtonTag, Point{win.width / 3.0, 1.5 * win.height / 7.0}, QuitIcon, ExitLabel, quit);
        addNavigationButton(RematchButtonTag, Point{2.0 * win.width / 3.0, 1.5 * win.height / 7.0}, RestartIcon,
                            ReplayLabel, [weak] {
                                if (auto self = weak.lock()) {
                                    self->onRematchWithUnknownPlayerClicked();
                                }
                            });
    }
}

void MultiPlayerResultLayer::addNavigationButton(std::int64_t tag, const Point& at, const std::string& icon,
                                                 const std::string& label, std::function<void()> action)
{
    const Size& win = getWinSize();
    const int fontSize = static_cast<int>(FontUtil::candyFontSize() * ButtonFontFactor);
    auto button =
        IconWithText::create(label, FontUtil::headerFont(), fontSize, at, static_cast<int>(tag), Color::white(), icon,
                             ButtonIconPath, Point{0.0, -win.height / ButtonLabelDivisor});
    const auto& sprite = button->getIconSprite();
    const double iconHeight = sprite ? sprite->getContentSize().height : 0.0;
    // The button icon is scaled to win.height / ButtonIconHeightDivisor high.
    button->updateIconScale(iconHeight > 0.0 ? win.height / ButtonIconHeightDivisor / iconHeight : 1.0, 1.0);
    button->setTouchSelectorTarget(sharedAs<MultiPlayerResultLayer>());
    button->setTouchSelector([action](const std::any&) { action(); });
    // The button goes on the parent when there is one. In scene() that is the unturned scene node,
    // not the rotated layer. Touches are enabled on whichever node holds it.
    Node* holder = getParent();
    if (!holder) {
        holder = this;
    }
    holder->setUserInteractionEnabled(true);
    holder->addChild(button, ButtonZ, tag);
}

void MultiPlayerResultLayer::onRematchWithSamePlayerClicked()
{
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    // The name and the rematch detail are taken before the layer is removed, then the scene is
    // replaced.
    const std::string name = getName();
    const auto next = gameBoardDetail->cloneForRematch();
    removeFromParentAndCleanup(true);
    Director::getSharedInstance().replaceScene(VortleScene::scene(name, next));
}

void MultiPlayerResultLayer::onRematchWithUnknownPlayerClicked()
{
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    const std::string name = getName();
    removeFromParentAndCleanup(true);
    // Starts a two-device board from the mode alone, carrying no detail, so the next opponent is
    // not fixed.
    Director::getSharedInstance().replaceScene(VortleScene::scene(name, GameBoardDetail::ModeTwoDevices));
}

} // namespace quorvane
