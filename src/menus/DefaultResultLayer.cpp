/*
 * Builds the end-of-round screen and drives its timeline. setupWith places a candy counter, a row
 * of blank stars, a hidden row of gold stars and the monster, then schedules two timed steps. The
 * counter counts up through run-loop calls, one candy every 0.1 s. At 2 s the monster starts
 * eating. At 4.5 s showStars reveals one gold star every 0.5 s and starts a sequence that pulses
 * the level-complete node, calls afterLevel and finally moveToNextScreen. Gold and blank stars are
 * linked by tag: each gold tag is its blank's tag plus 100. Every delayed call holds the layer
 * weakly.
 */
#include "menus/DefaultResultLayer.h"

#include <cmath>
#include <limits>
#include <optional>

#include <spdlog/spdlog.h>

#include "characters/Character.h"
#include "characters/CharacterContext.h"
#include "characters/CharacterFactory.h"
#include "characters/roster/DovuEatingCandies.h"
#include "data/model/Scene.h"
#include "data/model/Student.h"
#include "data/model/StudentScene.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/RunLoop.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/ScaleTo.h"
#include "platform/engine/actions/Sequence.h"
#include "shell/effects/CCExplosion.h"
#include "shell/media/FontUtil.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/startup/EventTracker.h"
#include "story/SceneClassRegistry.h"
#include "story/StoryController.h"

namespace quorvane {

namespace {
const char* const kStartMonsterKey = "startDovuAnimation";
const char* const kShowStarsKey = "showStars";
const char* const kNextStarKey = "showNextStar";

// Particle settings for the explosion at one gold star.
struct StarBurst {
    double angle;
    double angleVar;
    double xGravity;
};

// Left, centre and right gold star.
const StarBurst kBursts[DefaultResultLayer::MaxStars] = {{180.0, 90.0, -60.0}, {0.0, 360.0, 0.0}, {360.0, 90.0, 60.0}};

// Replaces only the first match and returns the text unchanged when there is none. For example, "X
// %i" with "7" gives "X 7".
std::string replaceFirst(std::string text, const std::string& placeholder, const std::string& value)
{
    const auto at = text.find(placeholder);
    if (at != std::string::npos) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

void scaleToWidth(Sprite& sprite, double width)
{
    const double own = sprite.getContentSize().width;
    // A sprite with no width is left unscaled rather than divided by zero.
    if (own > 0.0) {
        sprite.setScale(width / own);
    }
}
} // namespace

DefaultResultLayer::DefaultResultLayer()
{
    setUserInteractionEnabled(true);
}

void DefaultResultLayer::setupWith(const std::string& sceneName, const std::shared_ptr<GameBoardDetail>& detail)
{
    setupBackground(BackgroundImage, BackgroundModeStretch);
    // A null detail falls back to a default record, so the later steps never read through a null
    // pointer.
    gameBoardDetail = detail ? *detail : GameBoardDetail();
    // A tie counts as a win: the seconds left earn their bonus too.
    bonus =
        gameBoardDetail.score() >= gameBoardDetail.scoreOfOpponent() ? BonusPerSecond * gameBoardDetail.countTime() : 0;
    setName(sceneName);

    addCandyCounter();
    // Blank stars take tags 799 to 801 at 0.6 of full size, and gold stars take 899 to 901. Both
    // rows start hidden.
    addStars(BlankStarSuffix, BlankStarSize, BlankCenterStarTag, getWinSize().width / BlankStarMarginDivisor);
    addStars("", 1.0, GoldCenterStarTag, getWinSize().width / GoldStarMarginDivisor);
    for (std::int64_t tag = BlankCenterStarTag - 1; tag <= BlankCenterStarTag + 1; ++tag) {
        // Shows only the blank row. With the explosion flag off, the tag − 100 lookup finds no
        // node for these tags.
        showStarsByTag(tag, false);
    }
    // Gold stars are revealed left to right, starting from the left star's tag.
    currentStarTag = FirstGoldStarTag;
    numberOfStars = computeNumberOfStars(gameBoardDetail);
    addMonster();

    // The monster eats the candies first, then the stars fill in as it stops:
    // two moments the child can tell apart. Held weakly, as the child may
    // leave before either begins.
    auto self = weakSelf<DefaultResultLayer>();
    scheduleOnce(
        kStartMonsterKey,
        [self](double) {
            if (auto layer = self.lock()) {
                layer->startDovuAnimation();
            }
        },
        MonsterStartSeconds);
    scheduleOnce(
        kShowStarsKey,
        [self](double) {
            if (auto layer = self.lock()) {
                layer->showStars();
            }
        },
        StarsStartSeconds);
}

void DefaultResultLayer::onExit()
{
    // The count-up and the move on are run-loop calls on this layer as
    // target: the base exit cancels them, so a layer that has left never
    // pops a scene that is no longer the board's.
    unscheduleAllSelectors();
    stopAllActions();
    QuorvaneLayerBase::onExit();
}

int DefaultResultLayer::computeNumberOfStars(const GameBoardDetail& detail)
{
    // 0 of 0 is not a share below one half: such a board still earns a star.
    const double eaten = detail.candiesEaten();
    const double total = detail.totalCorrectAnswers();
    // NaN only for 0 of 0. Every comparison with NaN is false, so that case is never below one
    // half and never reaches 0.8 or 0.9.
    double share = std::numeric_limits<double>::quiet_NaN();
    if (total != 0.0) {
        share = eaten / total;
    } else if (eaten > 0.0) {
        share = std::numeric_limits<double>::infinity();
    }
    const bool timeLeft = detail.countTime() != 0;
    // Traces: 4 of 5 eaten, no time left, lost gives share 0.8, so 1 + 1 = 2 stars. Any nonzero
    // time left skips the zero case and adds both extra stars, giving 3. Eaten over a total of 0
    // gives infinity, also 3.
    if (share < 0.5 && !timeLeft) {
        return 0;
    }
    int stars = 1;
    if (share >= 0.8 || timeLeft) {
        ++stars;
    }
    const bool won = detail.score() >= detail.scoreOfOpponent();
    // The bonus needs a win or tie and positive seconds left.
    const bool bonus = won && BonusPerSecond * detail.countTime() > 0;
    if (bonus || share >= 0.9 || timeLeft) {
        ++stars;
    }
    return stars;
}

void DefaultResultLayer::startDovuAnimation()
{
    if (character) {
        character->playAnimation(EatingAnimation, true);
    }
    // The sound plays even when no monster was made.
    playSound(WinBonusSound);
}

void DefaultResultLayer::showStars()
{
    auto self = weakSelf<DefaultResultLayer>();
    // With 3 stars, the pulse comes 2 s after this call and afterLevel 1.2 s after that.
    runAction(Sequence::create({DelayTime::create(AfterStarsWaitSeconds), CallFunc::create([self] {
                                    if (auto layer = self.lock()) {
                                        layer->pulseLevelComplete();
                                    }
                                }),
                                DelayTime::create(PerStarWaitSeconds * numberOfStars), CallFunc::create([self] {
                                    if (auto layer = self.lock()) {
                                        layer->afterLevel();
                                    }
                                })}));
    if (character) {
        character->stopAnimation(EatingAnimation);
        character->resetCharacter();
    }
    // Only runs with at least one star, so numberOfStars − 1 never wraps when cast to unsigned.
    if (numberOfStars >= 1) {
        // Reset so the first timer tick reveals the left gold star and gets no star animation.
        currentStar = 1;
        schedule(
            kNextStarKey,
            [self](double) {
                if (auto layer = self.lock()) {
                    layer->showNextStar();
                }
            },
            StarIntervalSeconds, static_cast<unsigned>(numberOfStars - 1), 0.0);
    }
}

void DefaultResultLayer::showNextStar()
{
    // The timer is bounded by the star count; the tag check keeps a stray
    // call from reaching past the right star.
    if (currentStar > MaxStars) {
        return;
    }
    // Reveals the gold star and hides its blank. For example, tag 899 hides 799.
    showStarsByTag(currentStarTag, true);
    playSound(StarSound);
    // The first star gets no animation; later ones play "2_star" and "3_star".
    if (currentStar >= 2 && character) {
        character->playAnimation(replaceFirst(StarAnimationFormat, "%d", std::to_string(currentStar)), false);
    }
    ++currentStarTag;
    ++currentStar;
}

void DefaultResultLayer::afterLevel()
{
    EventTracker::defaultTracker().logAnalyticsEventWithCategory(RatingCategory, RatingAction, std::nullopt);
    // The prompt is asked only when its slot is installed. Otherwise no review counts as shown,
    // and the next screen comes after 1 s instead of 5 s.
    const bool reviewShown = ratingPrompt.isInstalled() && ratingPrompt(numberOfStars);
    auto self = weakSelf<DefaultResultLayer>();
    // The layer is the call's target, so leaving the layer cancels the call, as onExit relies on.
    RunLoop::getSharedInstance().performSelectorAfterDelay(
        self,
        [self] {
            if (auto layer = self.lock()) {
                layer->moveToNextScreen();
            }
        },
        reviewShown ? NextScreenAfterReviewSeconds : NextScreenSeconds);
}

void DefaultResultLayer::moveToNextScreen()
{
    if (reportSender.isInstalled()) {
        // A regular send, not a forced one.
        reportSender(false);
    }
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    spdlog::warn(VitalStatsFormat, getName());

    std::shared_ptr<StudentScene> row;
    // Without a student id no row is looked up, so the scene name stays empty.
    if (const auto studentId = gameBoardDetail.studentId()) {
        row = StudentScene::fetchUniqueWithPredicate(
            key(StudentScene::Relationships::scene, Scene::Attributes::name) == getName()
            && key(StudentScene::Relationships::student, Student::kEntityIdAttribute) == *studentId);
    }
    std::string rowSceneName;
    if (row && row->scene()) {
        rowSceneName = row->scene()->name().value_or("");
    }
    // A completed scene hands over to the story controller, and this layer stays in place.
    if (row && row->isComplete()) {
        StoryController::getSharedInstance().onEndScene(rowSceneName);
        return;
    }
    const int mode = gameBoardDetail.mode();
    // Keeps this layer alive while it leaves its parent.
    auto keep = shared_from_this();
    // Leaves the parent, then pops the board's scene and pushes a fresh board for the same scene
    // and mode. If no board can be made, nothing is pushed.
    removeFromParent();
    Director& director = Director::getSharedInstance();
    director.popScene();
    auto board = SceneClassRegistry::createBoardScene(rowSceneName, mode, true);
    if (board) {
        director.pushScene(board);
    }
}

void DefaultResultLayer::addCandyCounter()
{
    const Size view = getWinSize();
    auto candy = Sprite::create(CounterCandyImage);
    const double height = candy->getContentSize().height;
    if (height > 0.0) {
        // The candy is scaled to one sixteenth of the view height and centred at 4.2/7 of it.
        candy->setScale(CounterHeightShare * view.height / height);
    }
    const Point at{view.width / 2.0, CounterYShare * view.height};
    candy->setPosition(at);
    addChild(candy);

    // The count starts at zero, and steps are scheduled only when candies were eaten.
    currentCandiesEaten = 0;
    auto label = Label::create(counterText(), FontUtil::headerFont(), FontUtil::largeFontSize());
    // Night blue on the light counter panel of the picture (white read at 1.9:1).
    label->setColor(Color::fromBytes(22, 32, 86));
    label->setTag(CounterLabelTag);
    const double candyWidth = candy->getContentSize().width * candy->getScale();
    // The label's left edge sits 1.1 candy widths right of the centre. For a 40-point candy that
    // is 44 points, 24 past the candy's right edge.
    label->setPosition(
        Point{view.width / 2.0 + CounterLabelGap * candyWidth + label->getContentSize().width / 2.0, at.y});
    addChild(label);
    if (gameBoardDetail.candiesEaten() > 0) {
        scheduleCountStep();
    }
}

void DefaultResultLayer::scheduleCountStep()
{
    auto self = weakSelf<DefaultResultLayer>();
    RunLoop::getSharedInstance().performSelectorAfterDelay(
        self,
        [self] {
            if (auto layer = self.lock()) {
                layer->countStep();
            }
        },
        CountStepSeconds);
}

void DefaultResultLayer::countStep()
{
    // Guards against a step arriving after the count is already complete.
    if (currentCandiesEaten >= gameBoardDetail.candiesEaten()) {
        return;
    }
    ++currentCandiesEaten;
    if (auto label = std::dynamic_pointer_cast<Label>(getChildByTag(CounterLabelTag))) {
        label->setString(counterText());
    }
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    if (currentCandiesEaten < gameBoardDetail.candiesEaten()) {
        // Each step schedules the next until the total is reached, so 7 candies take about 0.7 s.
        scheduleCountStep();
    }
}

void DefaultResultLayer::addStars(const std::string& suffix, double sizeMultiplier, std::int64_t centerTag,
                                  double margin)
{
    const Size view = getWinSize();
    // For example, a 1024-point-wide view gives a gold star width of about 196.9 and a blank one
    // of 0.6 of that.
    const double width = sizeMultiplier * view.width / StarWidthDivisor;
    auto make = [&](const char* side, std::int64_t tag) {
        // File names join folder, side and suffix, for example "left-blank.webp" for a blank left
        // star.
        auto star = Sprite::create(std::string(StarImageFolder) + side + suffix + ".webp");
        scaleToWidth(*star, width);
        star->setTag(tag);
        star->setVisible(false);
        addChild(star, StarZ);
        return star;
    };
    auto center = make("center", centerTag);
    center->setPosition(Point{view.width / 2.0, CenterStarYShare * view.height});
    const double half = center->getContentSize().width * center->getScale() / 2.0;
    const double sideY = static_cast<float>(SideStarYShare * view.height);
    // Side stars sit a half centre-star width plus the margin from the middle, and lower than the
    // centre star. For the gold row in a 1024-point view, that is 512 − 98.5 − 41 ≈ 372.5.
    make("left", centerTag - 1)->setPosition(Point{view.width / 2.0 - half - margin, sideY});
    make("right", centerTag + 1)->setPosition(Point{view.width / 2.0 + half + margin, sideY});
}

void DefaultResultLayer::showStarsByTag(std::int64_t tag, bool explosion)
{
    auto star = getChildByTag(tag);
    // An unknown tag does nothing.
    if (!star) {
        return;
    }
    star->setVisible(true);
    if (auto blank = getChildByTag(tag - GoldStarTagOffset)) {
        blank->setVisible(false);
    }
    const std::int64_t index = tag - FirstGoldStarTag;
    // Only gold tags 899 to 901 map to a burst entry.
    if (explosion && index >= 0 && index < MaxStars) {
        const StarBurst& burst = kBursts[index];
        CCExplosion::createIn(*this, star->getPosition(), burst.angle, burst.angleVar, burst.xGravity,
                              ExplosionYGravity, ExplosionParticles);
    }
}

void DefaultResultLayer::addMonster()
{
    character = CharacterFactory::create(DovuEatingCandies::ClassName);
    // Without a monster, every later step skips the animations but keeps the timeline.
    if (!character) {
        return;
    }
    character->adjustScaleFor(CharacterContextScene);
    character->setIsSoundEffectDisabled(true);
    character->setPosition(Point{getWinSize().width / 2.0, MonsterYShare * getWinSize().height});
    character->addToParent(*this, MonsterZ);
}

void DefaultResultLayer::pulseLevelComplete()
{
    // The pulse runs only once the player holds all the candies to collect.
    if (gameBoardDetail.totalCandiesWithPlayer() < gameBoardDetail.totalCandiesToCollect()) {
        return;
    }
    if (auto node = getChildByTag(LevelCompleteTag)) {
        // Scales up to 1.2 over 0.2 s and back to normal over 0.2 s, on a node that may not exist.
        node->runAction(
            Sequence::create({ScaleTo::create(PulseSeconds, PulseScale), ScaleTo::create(PulseSeconds, 1.0)}));
    }
}

std::string DefaultResultLayer::counterText() const
{
    return replaceFirst(CounterFormat, "%i", std::to_string(currentCandiesEaten));
}

} // namespace quorvane
