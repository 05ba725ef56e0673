/*
 * Builds a demo screen that lays out a board of its own and lets a TipExecutor drive tips over it,
 * with this layer as the TipScene the executor reads from. onEnter builds the board, creates the
 * executor with a student source that always reports zero rounds played and one attempt, and
 * schedules the BeforeStart tips; when those report back, onTipForEventExecuted chains AfterStart.
 * The status the executor returns is the shared state: touches are claimed only while it is
 * blocked, and each tap end or dynamic-tip end replaces it with the next status. onExit lets the
 * executor wind down before the base layer exits.
 */
#include "story/TipDemoLayer.h"

#include "board/DefaultCandyCounter.h"
#include "board/SceneStrategyResolver.h"
#include "board/TipEvent.h"
#include "board/TipRunner.h"
#include "characters/GameController.h"
#include "data/util/QuorvaneUtil.h"
#include "platform/engine/Label.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/SceneNode.h"
#include "shell/media/FontUtil.h"
#include "shell/widgets/IconWithText.h"
#include "story/speech/SpeechBubble.h"
#include "story/speech/SpeechDirection.h"
#include "story/tips/TipExecutor.h"
#include "story/tips/TipStudentSource.h"

namespace quorvane {

namespace {
constexpr const char* kCandyIconPath = "Assets/image/activities/math/vortlemenu/candies/%@.webp";
constexpr std::int32_t kDemoStudent = 1;
constexpr bool kWithInstructions = true;
const Color kOverlayColor = Color::fromBytes(20, 16, 48, 140);
const Color kHeaderColor = Color::fromBytes(59, 42, 102, 150);
constexpr double kHeaderShare = 0.14;
constexpr double kBubbleWidthDivisor = 1.5;
// The board's bubble tag.
constexpr int kBubbleTag = 786;
// The stand-in board's candies: a few sums, two of them right.
constexpr const char* kCandySums[] = {"3 + 4", "9 - 5", "2 + 5", "6 + 3", "8 - 1", "4 + 4"};
constexpr const char* kCandyIcons[] = {"counter-candy-blue", "counter-candy-yellow", "counter-candy"};

// A learner at the very first board round.
class FirstAttemptStudent : public TipStudentSource {
public:
    // Every answer ignores the id it is given, so the executor always sees a learner with no
    // rounds and a first attempt.
    std::int32_t fetchCountOfRoundsPlayed(std::int32_t) const override { return 0; }
    std::int32_t fetchCurrentSceneAttempts(std::int32_t) const override { return 1; }
    TipStudent findStudent(std::int32_t studentId) const override { return {studentId, 0}; }
};
} // namespace

std::shared_ptr<SceneNode> TipDemoLayer::scene()
{
    auto scene = SceneNode::create();
    auto layer = std::make_shared<TipDemoLayer>();
    layer->setName(ScreenName);
    scene->addChild(layer);
    return scene;
}

void TipDemoLayer::onEnter()
{
    QuorvaneLayerBase::onEnter();
    setupBackground(BackgroundImage, BackgroundModeCover);
    // The board is built before the executor, so the bubble, counter, candies and overlay that the
    // TipScene getters return already exist when the executor can ask for them.
    addBoard();
    // With instructions, as every first board starts: no round is counted yet.
    runner = std::make_unique<TipExecutor>(*this, SceneStrategyResolver::getSharedInstance().findStrategyFor(nullptr),
                                           kDemoStudent, kWithInstructions, std::make_shared<FirstAttemptStudent>());
    // The status is taken at once, so touch handling has a value even before the first event runs.
    status = runner->getTipExecutionStatus();
    setUserInteractionEnabled(true);
    // Weak, so if the layer is gone before TipsDelaySeconds (0.5 s) pass, the scheduled call does
    // nothing.
    const std::weak_ptr<TipDemoLayer> layer = weakSelf<TipDemoLayer>();
    scheduleOnce(
        "startTips",
        [layer](double) {
            if (auto self = layer.lock()) {
                self->runTips(TipEvent::BeforeStart);
            }
        },
        TipsDelaySeconds);
}

void TipDemoLayer::onExit()
{
    if (runner) {
        runner->onBeforeExit();
    }
    QuorvaneLayerBase::onExit();
}

bool TipDemoLayer::touchBegan(Touch&, const TouchEvent&)
{
    // This is true only when a status exists and reports blocked. With no status it is false.
    return status && status->isBlocked();
}

void TipDemoLayer::touchEnded(Touch&, const TouchEvent&)
{
    // The status is checked again here because a tip may have replaced it since the touch began.
    if (runner && status && status->isBlocked()) {
        status = runner->onTouchEnded(*status, kDemoStudent);
    }
}

void TipDemoLayer::onTipForEventExecuted(const std::string& event)
{
    // Only BeforeStart leads on. The demo therefore runs exactly two events, and AfterStart or any
    // other event stops here.
    if (event == TipEvent::BeforeStart) {
        runTips(TipEvent::AfterStart);
    }
}

void TipDemoLayer::onDynamicTipExecuted()
{
    if (runner && status) {
        status = runner->onDynamicTipExecuted(*status, kDemoStudent);
    }
}

std::shared_ptr<Node> TipDemoLayer::promptLabel() const
{
    // This finds the prompt that addBoard added under this tag.
    return getChildByTag(GameController::PromptLabelTag);
}

void TipDemoLayer::setupHudWithMessage(const std::string& message)
{
    // This needs addBoard to have run, because hud is created only there.
    hud->setString(message);
    hud->setVisible(true);
}

void TipDemoLayer::hideHud()
{
    hud->setVisible(false);
}

void TipDemoLayer::addBoard()
{
    const Size view = getWinSize();
    // addBoard runs on every onEnter. Clearing the list keeps floatingSprites to this pass's
    // candies instead of appending a second set.
    candies.clear();
    // The band is 14% of the height, placed at the top: with a view 1000 high, it is 140 tall at y
    // 860.
    auto header = LayerColor::create(kHeaderColor, Size{view.width, view.height * kHeaderShare});
    header->setPosition(Point{0.0, view.height * (1.0 - kHeaderShare)});
    addChild(header, 1);

    const int headerSize = QuorvaneUtil::getSharedInstance().unitToFontSize(0.4);
    auto prompt = Label::create(std::string(ResultType) + " " + Answer, FontUtil::HeaderFont, headerSize);
    // The prompt is centred in the band, at 93% of the height (1 − 0.14 / 2).
    prompt->setPosition(Point{view.width * 0.5, view.height * (1.0 - kHeaderShare / 2.0)});
    addChild(prompt, PromptZ, GameController::PromptLabelTag);

    counter =
        DefaultCandyCounter::create(0, 10, view.width * 0.12, view.height * (1.0 - kHeaderShare / 2.0), CounterIcon);
    counter->addToParent(*this, 2);

    const int candySize = QuorvaneUtil::getSharedInstance().unitToFontSize(0.3);
    // The candies form a 3 × 2 grid: columns at 0.2, 0.5 and 0.8 of the width, rows at 0.55 and
    // 0.30 of the height. For example, i = 4 gives column 1 and row 1, that is (0.5, 0.30).
    for (std::size_t i = 0; i < std::size(kCandySums); ++i) {
        const double x = view.width * (0.2 + 0.3 * static_cast<double>(i % 3));
        const double y = view.height * (0.55 - 0.25 * static_cast<double>(i / 3));
        auto candy = IconWithText::create(kCandySums[i], FontUtil::HeaderFont, candySize, Point{x, y}, 0,
                                          Color::white(), kCandyIcons[i % std::size(kCandyIcons)], kCandyIconPath);
        addChild(candy, CandyZ);
        candies.push_back(candy);
    }

    // OverlayZ 50 puts the overlay above the header (1), the counter (2) and the candies (5), but
    // below the prompt (100). getOverlay finds it by OverlayTag.
    addChild(LayerColor::create(kOverlayColor, view), OverlayZ, OverlayTag);

    // At z 1000 the HUD sits above everything. It stays hidden until setupHudWithMessage shows it.
    hud = Label::create("", FontUtil::HeaderFont, headerSize);
    hud->setPosition(Point{view.width * 0.5, view.height * 0.5});
    hud->setVisible(false);
    addChild(hud, HudZ);

    const int fontSize = QuorvaneUtil::getSharedInstance().unitToFontSize(SpeechBubble::SpeechFontUnits);
    // The bubble starts empty, centred, and two-thirds of the view wide: a view 1200 wide gives a
    // bubble 800 wide.
    bubble = SpeechBubble::create("", FontUtil::storyFont(), fontSize, Point{view.width * 0.5, view.height * 0.5}, "",
                                  kBubbleTag, SpeechDirectionNarrate, view.width / kBubbleWidthDivisor);
    bubble->updateIconOpacity(0.0, 0.0);
    bubble->addToParent(*this, BubbleZ);
}

void TipDemoLayer::runTips(const std::string& event)
{
    // Both parameters are the same Answer and ResultType the prompt shows, so any tip text that
    // uses them matches the header.
    status = runner->executeTipOnEvent(
        event, {{TipRunner::AnswerParameter, Answer}, {TipRunner::ResultTypeParameter, ResultType}}, kDemoStudent);
}

} // namespace quorvane
