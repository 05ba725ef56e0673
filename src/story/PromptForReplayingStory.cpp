/*
 * Builds the end-of-story prompt when the layer enters, and handles its two choices. onEnter lays
 * out, from lowest to highest z, the replay button, Dextra and the text (header, message and
 * practice link). Each builder measures the view again, so the layer has no content until it is
 * entered. Both callbacks hold the layer weakly. Replay resets the learner's progress and asks
 * StoryController for the next scene. The practice link opens the learner's current scene row
 * directly, or the board when there is none. Either path swaps the prompt out with a pop followed
 * by a push.
 */
#include "story/PromptForReplayingStory.h"

#include <spdlog/spdlog.h>

#include "characters/Character.h"
#include "characters/CharacterContext.h"
#include "data/model/Scene.h"
#include "data/model/StudentScene.h"
#include "data/settings/Session.h"
#include "data/util/QuorvaneUtil.h"
#include "equations/FullAppStrategy.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/Menu.h"
#include "platform/engine/MenuItemLabel.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/JumpBy.h"
#include "platform/engine/actions/RepeatForever.h"
#include "platform/engine/actions/Sequence.h"
#include "shell/media/FontUtil.h"
#include "shell/startup/EventTracker.h"
#include "shell/widgets/IconWithText.h"
#include "story/SceneClassRegistry.h"
#include "story/StoryCharacterFactory.h"
#include "story/StoryController.h"
#include "story/executors/BaseExecutor.h"

namespace quorvane {

namespace {
// Where the text and the button stand, in shares of the view.
constexpr double kHeaderYShare = 3.0 * 0.25;
constexpr double kMessageYShare = 0.5;
// The message stands a twentieth of the view above the middle: on a 768-high view that is 384 +
// 38.4 = 422.4.
constexpr double kMessageRaiseDivisor = 20.0;
// The replay button is centred a third of the way up, at y = 256 on a 768-high view.
constexpr double kReplayYDivisor = 3.0;
constexpr double kDextraGapDivisor = 10.0;
// Dextra's origin drops a quarter of her measured height below the message's centre.
constexpr double kDextraDropShare = 0.25;
// With the shares below, a 1024 by 768 view gives the link a 204.8 by 51.2 box at (778.24, 614.4),
// measured from the top.
constexpr double kLinkXShare = 3.8 / 5.0;
constexpr double kLinkYShare = 4.0 / 5.0;
constexpr double kLinkWidthShare = 0.2;
constexpr double kLinkHeightDivisor = 15.0;

// Empty when no learner is logged in; both choices then leave the store untouched.
std::optional<std::int32_t> loggedInStudentId()
{
    return Session::getSharedInstance().getLoggedInStudentId();
}
} // namespace

// The layer is empty here; onEnter builds its content each time it enters.
std::shared_ptr<SceneNode> PromptForReplayingStory::scene()
{
    auto scene = SceneNode::create();
    auto layer = std::make_shared<PromptForReplayingStory>();
    layer->setName(ScreenName);
    scene->addChild(layer);
    return scene;
}

void PromptForReplayingStory::onEnter()
{
    QuorvaneActLayerBase::onEnter();
    setUserInteractionEnabled(true);
    setupBackground(BackgroundImage, BackgroundModeStretch);
    playIntroMusic();
    addReplayButton();
    addPracticeModeButton();
    addHeader();
    addMessageAndDextra();
}

void PromptForReplayingStory::addReplayButton()
{
    const Size view = getWinSize();
    auto button = IconWithText::create(
        ReplayText, FontUtil::headerFont(), QuorvaneUtil::getSharedInstance().unitToFontSize(ReplayFontUnits),
        Point{view.width * 0.5, view.height / kReplayYDivisor}, static_cast<int>(ReplayButtonTag), Color::black(),
        ReplayIcon, ReplayIconPath, Point{0.0, ReplayLabelOffsetY});
    button->getLabel()->setOpacity(ReplayLabelOpacity);
    const double iconHeight = button->getIconSprite()->getContentSize().height;
    // A zero icon height would divide by zero, so the scale then stays 1. Otherwise the icon is
    // sized to 0.9 of a fifth of the view's height: 768 * 0.2 = 153.6, which over a 192-high icon
    // is 0.8, and times 0.9 gives 0.72.
    const double iconScale =
        iconHeight > 0.0 ? view.height * ReplayIconHeightShare / iconHeight * ReplayIconScaleFactor : 1.0;
    button->updateIconScale(iconScale, ReplayLabelScale);
    // The callbacks capture a weak pointer, so the button and menu, which are children of the
    // layer, do not keep it alive, and a press after the layer is gone does nothing.
    const std::weak_ptr<PromptForReplayingStory> weak = weakSelf<PromptForReplayingStory>();
    button->setTouchSelectorTarget(weak.lock());
    button->setTouchSelector([weak](const std::any&) {
        if (auto self = weak.lock()) {
            self->onReplayStory();
        }
    });
    button->addToParent(*this, ReplayZ);
}

Rect PromptForReplayingStory::linkFrame() const
{
    const Size view = getWinSize();
    return Rect{Point{view.width * kLinkXShare, view.height * kLinkYShare},
                Size{view.width * kLinkWidthShare, view.height / kLinkHeightDivisor}};
}

void PromptForReplayingStory::addPracticeModeButton()
{
    // The link sits in its box (view coordinates, origin top left): text on
    // the left, centred in height, underlined.
    const Size view = getWinSize();
    const Rect frame = linkFrame();
    auto label = Label::create(LinkText, FontUtil::headerFont(), FontUtil::smallFontSize() * LinkFontFactor);
    label->setColor(Color::white());
    label->setAnchorPoint(Point{0.0, 0.5});
    const std::weak_ptr<PromptForReplayingStory> weak = weakSelf<PromptForReplayingStory>();
    auto item = MenuItemLabel::create(label, [weak](MenuItem&) {
        if (auto self = weak.lock()) {
            self->onPlayPracticeModeClicked();
        }
    });
    item->setAnchorPoint(Point{0.0, 0.5});
    // Turns the box's centre from top-down to the engine's bottom-up y: 768 - (614.4 + 25.6) = 128
    // on a 768-high view.
    const double centreY = view.height - (frame.origin.y + frame.size.height / 2.0);
    item->setPosition(Point{frame.origin.x, centreY});
    auto menu = Menu::create({item});
    // At the origin the menu adds nothing to its item's position, so the item stands at the
    // flipped point in layer coordinates.
    menu->setPosition(Point{0.0, 0.0});
    addChild(menu, TextZ, LinkTag);

    const Size textSize = label->getContentSize();
    // The underline is never wider than the box, even when the text is, and it sits its own
    // thickness below the text's bottom edge.
    auto underline =
        LayerColor::create(Color::white(), Size{std::min(textSize.width, frame.size.width), UnderlineThickness});
    underline->setPosition(Point{frame.origin.x, centreY - textSize.height / 2.0 - UnderlineThickness});
    addChild(underline, TextZ);
}

void PromptForReplayingStory::addHeader()
{
    const Size view = getWinSize();
    auto header = Label::create(HeaderText, FontUtil::headerFont(), FontUtil::largeFontSize());
    header->setColor(Color::white());
    header->setPosition(Point{view.width * 0.5, view.height * kHeaderYShare});
    addChild(header, TextZ, HeaderTag);
}

void PromptForReplayingStory::addMessageAndDextra()
{
    const Size view = getWinSize();
    auto message = Label::create(MessageText, FontUtil::headerFont(), FontUtil::mediumFontSize());
    message->setColor(Color::white());
    message->setPosition(Point{view.width * 0.5, view.height * kMessageYShare + view.height / kMessageRaiseDivisor});
    addChild(message, TextZ, MessageTag);

    dextra = StoryCharacterFactory::create("Dextra", DextraState);
    // Without Dextra, the header, message and buttons still show; only she and her hop are
    // missing.
    if (!dextra) {
        return;
    }
    dextra->adjustScaleFor(CharacterContextScene);
    // A missing root leaves her height at 0, so she is neither dropped below the message nor hops.
    const auto root = dextra->getRootNode();
    // A skeleton's node has no size of its own: measure what it shows.
    const double height = root ? BaseExecutor::rootNodeSize(*root).height * root->getScaleY() : 0.0;
    // To the right of the message.
    dextra->setPosition(
        Point{message->getPosition().x + message->getContentSize().width * 0.5 + view.width / kDextraGapDivisor,
              message->getPosition().y - kDextraDropShare * height});
    dextra->addToParent(*this, DextraZ);
    // The hop has no net move: up by 0.15 of her height and back in 0.5 s, then 1.5 s still, which
    // gives one hop every 2 s.
    auto hop = JumpBy::create(DextraHopSeconds, Point{0.0, 0.0}, height * DextraHopHeightShare, 1);
    dextra->runAction(RepeatForever::create(Sequence::create({hop, DelayTime::create(DextraHopPauseSeconds)})));
}

void PromptForReplayingStory::onReplayStory()
{
    // Without a logged-in learner no progress is reset, and nextScene then finds no scene and
    // returns a new prompt.
    if (const auto studentId = loggedInStudentId()) {
        StudentScene::resetStoryProgress(*studentId);
    }
    EventTracker::defaultTracker().logAnalyticsEventWithCategory(AnalyticsCategory, AnalyticsReplay, std::nullopt);
    auto next = StoryController::getSharedInstance().nextScene();
    auto& director = Director::getSharedInstance();
    // The prompt is popped before the next scene is pushed, so the next scene replaces it rather
    // than sitting on top of it.
    director.popScene();
    director.pushScene(std::move(next));
}

void PromptForReplayingStory::onPlayPracticeModeClicked()
{
    EventTracker::defaultTracker().logAnalyticsEventWithCategory(AnalyticsCategory, AnalyticsNotNow, std::nullopt);
    std::shared_ptr<StudentScene> row;
    if (const auto studentId = loggedInStudentId()) {
        row = FullAppStrategy().getCurrentSceneFor(*studentId);
    }
    const auto scene = row ? row->scene() : nullptr;
    auto& registry = SceneClassRegistry::registry;
    // With no current row, the board's class and name from StoryController are used instead; a
    // row's missing type or name becomes an empty string.
    auto next = scene ? registry.create(scene->type().value_or(""), scene->name().value_or(""))
                      : registry.create(StoryController::BoardSceneClass, StoryController::BoardSceneName);
    // The pop comes only after a scene exists, so a failed create leaves the prompt running.
    if (!next) {
        spdlog::error("The practice link has no scene to open; the prompt stays");
        return;
    }
    auto& director = Director::getSharedInstance();
    director.popScene();
    director.pushScene(std::move(next));
}

} // namespace quorvane
