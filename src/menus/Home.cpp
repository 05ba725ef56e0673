#include "menus/Home.h"

#include <cmath>
#include <map>
#include <numbers>
#include <optional>

#include <spdlog/spdlog.h>

#include "board/SceneStrategy.h"
#include "board/SceneStrategyResolver.h"
#include "board/SplitScreenMultiplayerHelper.h"
#include "board/VortleScene.h"
#include "characters/GameController.h"
#include "data/accounts/StudentFacade.h"
#include "data/model/Student.h"
#include "data/model/StudentScene.h"
#include "data/names/EventNames.h"
#include "data/names/ScreenNames.h"
#include "data/services/ParentalGate.h"
#include "data/services/ParentalGateFactory.h"
#include "data/settings/ServerSettings.h"
#include "data/settings/Session.h"
#include "data/util/DeviceRegionUtil.h"
#include "data/util/QuorvaneUtil.h"
#include "equations/FullAppStrategy.h"
#include "menus/ButtonsPanelScene.h"
#include "menus/SelectUserLayer.h"
#include "menus/SkillFilterDoneReporter.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/actions/ActionEase.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/FadeTo.h"
#include "platform/engine/actions/MoveTo.h"
#include "platform/engine/actions/RotateBy.h"
#include "platform/engine/actions/ScaleBy.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/engine/actions/Spawn.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Utf8.h"
#include "shell/media/FontUtil.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/screens/ScreenRegistry.h"
#include "shell/startup/EventTracker.h"
#include "shell/widgets/IconWithText.h"
#include "story/StoryController.h"

namespace quorvane {

namespace {
// Shared by every menu rather than held by one: the menu is rebuilt on each
// enter, and only the first one after launch fades in.
float& sharedFadeInDuration()
{
    static float duration = 0.0F;
    return duration;
}

const char* const kHighlightKey = "highlightButtons";
const char* const kResetFadeKey = "resetFadeInDuration";
const Color kWhite = Color::fromBytes(255, 255, 255);
const Color kBlack = Color::fromBytes(0, 0, 0);
// The night-blue rim of the game's light captions (the plates' colour): white
// words read on the mode pictures' white rims and on the bright sky alike.
const Color kCaptionRim = Color::fromBytes(22, 32, 86);
constexpr double kCaptionRimShare = 0.12;

void outlineCaption(Label& label)
{
    label.setOutlineColor(kCaptionRim);
    label.setOutlineWidth(label.getFontSize() * kCaptionRimShare);
}

std::string fillPlaceholder(const std::string& format, const std::string& value)
{
    std::string text = format;
    const auto at = text.find(IconWithText::IconNamePlaceholder);
    if (at != std::string::npos) {
        text.replace(at, 2, value);
    }
    return text;
}

double scaleFor(const Node& node, double target, double size)
{
    return size > 0.0 ? target / size : node.getScale();
}
} // namespace

std::shared_ptr<SceneNode> Home::scene(bool fade)
{
    return scene(fade, false);
}

std::shared_ptr<SceneNode> Home::scene(bool fade, bool startStory)
{
    sharedFadeInDuration() = fade ? static_cast<float>(FirstMenuFadeSeconds) : 0.0F;
    auto scene = SceneNode::create();
    auto layer = std::make_shared<Home>();
    layer->setName(ScreenName);
    layer->startStoryIfPossible = startStory;
    scene->addChild(layer);
    // Once the first fade has had its time, a menu rebuilt on coming back from
    // a board or the story shows at once instead of fading in again.
    layer->schedule(
        kResetFadeKey, [](double) { resetFadeInDuration(); }, FirstMenuFadeSeconds);
    return scene;
}

double Home::getFadeInDuration()
{
    return sharedFadeInDuration();
}

void Home::resetFadeInDuration()
{
    sharedFadeInDuration() = 0.0F;
}

void Home::onEnter()
{
    QuorvaneActLayerBase::onEnter();
    EventTracker::defaultTracker().logMoveToStage(ScreenName);

    Session& session = Session::getSharedInstance();
    const auto studentId = session.getLoggedInStudentId();
    // The menu wears the world of the learner's current level (background,
    // button pictures, music), so it shows how far the story has come.
    std::shared_ptr<StudentScene> current;
    if (studentId) {
        current = FullAppStrategy().getCurrentSceneFor(*studentId);
    }
    const auto level = SceneStrategyResolver::getSharedInstance().findStrategyFor(current);
    if (level) {
        setupBackground(level->getGameBackground(), BackgroundModeStretch);
    }

    StudentFacade& students = StudentFacade::getSharedInstance();
    // First launch: no learner yet. Make the default one and start its story
    // at once; the menu is not built, since it is rebuilt when the child comes
    // back to it.
    if (students.count() == 0) {
        const auto learner = students.createParentAndStudentIfRequired(DefaultLearnerLogin, DefaultLearnerGrade);
        if (learner) {
            studentSelected(*learner, true);
        }
        spdlog::warn(DefaultLearnerWarning);
        return;
    }

    // Asked for once: coming back from the story must show the menu, not
    // start the story again.
    const bool startStory = startStoryIfPossible;
    startStoryIfPossible = false;
    if (!studentId) {
        selectUserPopup(false);
    } else if (startStory) {
        startStoryMode(false);
    } else {
        const std::string firstName = session.getLoggedInStudentFirstName().value_or("");
        // Who the child is taken for, in the parent's log.
        spdlog::info("The menu greets '{}'", Utf8::escapedForLog(firstName));
        addWelcomeLabel(firstName);
    }
    // Before any button: their pictures are looked up in the level's world.
    worldPathPrefix = level ? level->getWorldPathPrefix() : "";
    // The learner button anchors the corner buttons: reports share its row,
    // settings its column.
    const Point reference = addSelectPlayerImage();
    addConnectWithUsLabels();
    addModeButtons();
    addReportsImage(reference);
    if (level) {
        playBackgroundMusic(level->getDefaultBackgroundMusic());
    }
    addDovu();
    addSetting(reference);
    addOurAppsButton();
    schedule(
        kHighlightKey, [this](double) { highlightButtons(); }, HighlightIntervalSeconds, kRepeatForever,
        FirstHighlightSeconds);
    // A split-screen opponent is chosen for one visit: the next split screen
    // asks again.
    UserDefaults::standardUserDefaults().removeObjectForKey(SplitScreenMultiplayerHelper::OpponentKey);
    // The learner is known now, so analytics can be tagged with a digest of
    // the parent's subscribed address.
    NotificationCenter::defaultCenter().postNotification(kUserIdentifiedByEmailNotification);
}

void Home::onExit()
{
    unschedule(kHighlightKey);
    QuorvaneActLayerBase::onExit();
}

void Home::storyMode()
{
    startStoryMode(true);
}

void Home::startStoryMode(bool withClick)
{
    EventTracker::defaultTracker().logAnalyticsEventWithCategory(kGameCategory, "StoryMode", std::nullopt);
    if (withClick) {
        QuorvaneCocosUtil::getSharedInstance().playBleep();
    }
    Session& session = Session::getSharedInstance();
    StoryController& controller = StoryController::getSharedInstance();
    // The two test learners walk the story in a fixed order rather than by
    // their progress; the trap-door one resumes at the last scene shown.
    std::shared_ptr<SceneNode> next;
    if (session.isUserTrapDoor()) {
        next = controller.nextSceneTest(
            UserDefaults::standardUserDefaults().stringForKey(StoryController::LastStorySceneKey));
    } else if (session.isUserFromScratch()) {
        next = controller.nextSceneTest(std::nullopt);
    } else {
        next = controller.nextScene();
    }
    if (next) {
        Director::getSharedInstance().pushScene(next);
    }
}

void Home::practiceMode()
{
    EventTracker::defaultTracker().logAnalyticsEventWithCategory(kGameCategory, "PracticeMode", std::nullopt);
    EventTracker::defaultTracker().logMoveToStage("PracticeMode");
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    auto next = StoryController::getSharedInstance().nextSceneSoloPlayerWithoutStory();
    if (!next) {
        return;
    }
    // The filter is set before the push, while the board has not started: it
    // is read when the round begins.
    if (ServerSettings::sharedInstance().isSummarySkillFilterToBeShownInPractice()) {
        if (auto board = std::dynamic_pointer_cast<VortleScene>(next->getChildByTag(GameController::BoardLayerTag))) {
            board->setShowSkillFilterOnStart(true);
        }
    }
    Director::getSharedInstance().pushScene(next);
}

void Home::splitScreenMode()
{
    EventTracker::defaultTracker().logAnalyticsEventWithCategory(kGameCategory, "SplitScreenMode", std::nullopt);
    EventTracker::defaultTracker().logMoveToStage("SplitScreenMode");
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    auto next = StoryController::getSharedInstance().nextSceneMultiplayerSingleDevice();
    if (next) {
        Director::getSharedInstance().pushScene(next);
    }
}

void Home::studentSelected(const Student& student, bool newStudent)
{
    logIn(student);
    EventTracker::defaultTracker().logAnalyticsEventWithCategory(kSetupCategory, "LoginStudent", std::nullopt);
    // Kept for skillFilterDone, which may come later from the filter screen: a
    // new learner goes straight into the story, a chosen one stays here.
    isNewStudent = newStudent;
    if (ServerSettings::sharedInstance().getShowSkillFilterOnLogin() && showLoginReview()) {
        return;
    }
    skillFilterDone();
}

bool Home::showLoginReview()
{
    auto& screens = ScreenRegistry::registry;
    if (!screens.contains(ScreenNames::SkillFilterStudentLoginView)) {
        spdlog::info("Home: no login review screen is registered");
        return false;
    }
    auto review = screens.create(ScreenNames::SkillFilterStudentLoginView);
    if (!review) {
        return false;
    }
    for (const auto& child : review->getChildren()) {
        if (auto reporter = std::dynamic_pointer_cast<SkillFilterDoneReporter>(child)) {
            reporter->setDelegate(weakSelf<Home>());
        }
    }
    Director::getSharedInstance().pushScene(review);
    return true;
}

void Home::skillFilterDone()
{
    if (isNewStudent) {
        startStoryMode(false);
    }
}

void Home::selectUserPopup(bool withClick)
{
    if (withClick) {
        QuorvaneCocosUtil::getSharedInstance().playBleep();
    }
    Director::getSharedInstance().pushScene(
        SelectUserLayer::scene(weakSelf<Home>(), std::nullopt, SelectUserLayer::ChangeLearnerTitle));
}

void Home::showReports()
{
    EventTracker& tracker = EventTracker::defaultTracker();
    tracker.logAnalyticsEventWithCategory(ParentCategory, ShowReportAction, std::nullopt);
    tracker.logMoveToStage(ShowReportAction);
    postParentSectionOpened();
    pushRegisteredScreen(ParentScreen);
}

void Home::showPrintables()
{
    EventTracker& tracker = EventTracker::defaultTracker();
    tracker.logAnalyticsEventWithCategory(ParentCategory, ShowPrintablesAction, std::nullopt);
    tracker.logMoveToStage(ShowPrintablesAction);
    postParentSectionOpened();
    pushRegisteredScreen(PrintablesScreen);
}

void Home::onOurAppsButtonClicked()
{
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    EventTracker::defaultTracker().logAnalyticsEventWithCategory(CrossPromoteCategory, OurAppsClickedAction,
                                                                 std::nullopt);
    auto gate = ParentalGateFactory::create();
    Node* scene = getParent();
    if (!gate || scene == nullptr) {
        spdlog::info("Home: no parental gate to show before the other apps");
        return;
    }
    // The menu's own touches stay off while the gate is up;
    // onParentGateFinished turns them back on whichever way the gate ends.
    setUserInteractionEnabled(false);
    const auto weakHome = weakSelf<Home>();
    const std::weak_ptr<ParentalGate> weakGate = gate;
    gate->setupWith(
        OurAppsGateKey,
        [weakHome, weakGate](const std::string&) {
            EventTracker::defaultTracker().logAnalyticsEventWithCategory(CrossPromoteCategory, OurAppsGateClearedAction,
                                                                         std::nullopt);
            auto self = weakHome.lock();
            auto shown = weakGate.lock();
            if (!self || !shown) {
                return;
            }
            self->onParentGateFinished(*shown);
            // The gate slides away first; the other apps open once it has gone.
            self->runAction(
                Sequence::create({DelayTime::create(CrossPromotionDelaySeconds), CallFunc::create([weakHome] {
                                      if (auto home = weakHome.lock()) {
                                          home->pushRegisteredScreen(CrossPromotionScreen);
                                      }
                                  })}));
        },
        [weakHome, weakGate] {
            EventTracker::defaultTracker().logAnalyticsEventWithCategory(CrossPromoteCategory, OurAppsGateFailedAction,
                                                                         std::nullopt);
            auto self = weakHome.lock();
            auto shown = weakGate.lock();
            if (self && shown) {
                self->onParentGateFinished(*shown);
            }
        },
        [weakHome] {
            if (auto self = weakHome.lock()) {
                self->onBeginShowParentalGate();
            }
        });
    // On the scene above the menu, where it covers every button.
    scene->addChild(gate->getGateNode(), ParentalGate::GateZ);
}

void Home::onSettingsButtonClicked()
{
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    // The panel is a scene of its own over the menu; its buttons hold the
    // menu weakly, so a panel left on the stack never keeps a replaced menu.
    std::weak_ptr<Home> weakSelf = std::static_pointer_cast<Home>(shared_from_this());
    auto relay = [weakSelf](void (Home::*handler)(Node*)) {
        return [weakSelf, handler](Node* sender) {
            if (auto self = weakSelf.lock()) {
                ((*self).*handler)(sender);
            }
        };
    };
    auto panel = std::make_shared<ButtonsPanelScene>();
    panel->setupCallbackForQuit(
        relay(&Home::onQuitClicked), relay(&Home::onSoundClicked), relay(&Home::onMusicClicked),
        relay(&Home::onHintsClicked),
        [weakSelf](Node*) {
            if (auto self = weakSelf.lock()) {
                self->onCreditsClicked();
            }
        },
        [weakSelf](Node*) {
            if (auto self = weakSelf.lock()) {
                self->onRateUsClicked();
            }
        },
        ButtonsPanelScene::SettingsMode);
    panel->setTag(ButtonsPanelScene::PanelTag);
    auto scene = SceneNode::create();
    scene->addChild(panel, ButtonsPanelScene::PanelZ);
    Director::getSharedInstance().pushScene(scene);
}

void Home::onCreditsClicked()
{
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    removeButtonsPanel();
    auto credits = ScreenRegistry::registry.create(CreditsScreen);
    if (!credits) {
        spdlog::info("Home: no credits screen is registered");
        return;
    }
    Director::getSharedInstance().pushScene(credits);
}

void Home::onRateUsClicked()
{
    removeButtonsPanel();
    showRateUsDialog(RateUsAction, false);
}

void Home::removeButtonsPanel()
{
    // Pop only the panel: when the menu's own scene is on top there is nothing
    // to pop, and popping would leave the menu.
    Director& director = Director::getSharedInstance();
    if (getParent() != director.getRunningScene().get()) {
        director.popScene();
    }
}

void Home::highlightButtons()
{
    // Story first, then Split Screen, then Practice after a longer pause, so
    // the wiggles never overlap.
    highlightModeButton(StoryButtonTag);
    auto step = [](double seconds) -> std::shared_ptr<FiniteTimeAction> { return DelayTime::create(seconds); };
    std::weak_ptr<Home> weakSelf = std::static_pointer_cast<Home>(shared_from_this());
    auto later = [weakSelf](std::int64_t tag) -> std::shared_ptr<FiniteTimeAction> {
        return CallFunc::create([weakSelf, tag] {
            if (auto self = weakSelf.lock()) {
                self->highlightModeButton(tag);
            }
        });
    };
    runAction(Sequence::create({step(HighlightStepSeconds), later(SplitScreenButtonTag), step(HighlightStepSeconds),
                                step(HighlightStepSeconds), later(PracticeButtonTag)}));
}

void Home::highlightModeButton(std::int64_t tag)
{
    auto button = std::dynamic_pointer_cast<IconWithText>(getChildByTag(tag));
    if (!button) {
        return;
    }
    auto highlight = [](const std::shared_ptr<Node>& node) {
        if (!node) {
            return;
        }
        std::vector<std::shared_ptr<FiniteTimeAction>> turns;
        for (double degrees : {5.0, -10.0, 10.0, -10.0, 10.0, -10.0, 10.0, -5.0}) {
            turns.push_back(RotateBy::create(0.125, degrees));
        }
        const double factor = 1.1;
        node->runAction(
            Spawn::create({Sequence::create(std::move(turns)),
                           Sequence::create({ScaleBy::create(0.5, factor), ScaleBy::create(0.5, 1.0 / factor)})}));
    };
    highlight(button->getLabel());
    highlight(button->getIconSprite());
    highlight(button->getChildByTag(tag + 1));
}

void Home::addWelcomeLabel(const std::string& firstName)
{
    const Size view = getWinSize();
    auto label = Label::create(fillPlaceholder(WelcomeFormat, firstName), FontUtil::headerFontMedium(),
                               FontUtil::largerFontSize());
    label->setName("welcome");
    outlineCaption(*label);
    label->setPosition(Point{view.width / 2.0, view.height * 0.9});
    addChild(label, 1);
    fadeNode(*label);
}

Point Home::addSelectPlayerImage()
{
    const Size view = getWinSize();
    const bool tablet = isTablet();
    const Point position{std::floor(0.9 * view.width), std::floor(0.9 * view.height)};
    auto button = IconWithText::create("", FontUtil::modeFont(), FontUtil::mediumFontSize(), position,
                                       static_cast<int>(LearnerButtonTag), kWhite, "new", worldButtonPath(),
                                       Point{0.0, -(tablet ? view.height / 12.0 : view.height / 8.0)});
    if (auto icon = button->getIconSprite()) {
        icon->setScale(
            scaleFor(*icon, std::floor(tablet ? view.height / 7.0 : view.height / 5.0), icon->getContentSize().height));
    }
    setToggleHandler(*button, [](Home& home) { home.selectUserPopup(true); });
    addChild(button, 1);
    fadeButton(*button, FadedLabelOpacity, 1.0);
    return position;
}

std::string Home::contactText()
{
    const std::string address = supportAddress.isInstalled() ? supportAddress() : std::string();
    return address.empty() ? std::string(ContactPrefix) : std::string(ContactPrefix) + ContactSeparator + address;
}

void Home::addConnectWithUsLabels()
{
    const Size view = getWinSize();
    auto label = Label::create(contactText(), FontUtil::headerFontMedium(), FontUtil::mediumFontSize());
    label->setName("contact");
    if (const double width = label->getContentSize().width; width > ContactMaxWidthShare * view.width) {
        label->setScale(ContactMaxWidthShare * view.width / width);
    }
    label->setColor(kCaptionRim);
    label->setPosition(Point{view.width / 2.0, view.height / 6.0});
    label->setOpacity(ContactOpacity);
    addChild(label, 1);
}

void Home::addModeButtons()
{
    // Divided as integers: the buttons sit on whole points.
    const auto w = static_cast<long>(getWinSize().width);
    const auto h = static_cast<long>(getWinSize().height);
    addModeButton("Story", "background_story", Point{double(w / 4), double(2 * h / 3)}, StoryButtonTag,
                  &Home::storyMode);
    addModeButton("Practice", "background_practice", Point{double(3 * w / 4), double(2 * h / 3)}, PracticeButtonTag,
                  &Home::practiceMode);
    // Two children share one screen only on a tablet; a phone is too small.
    if (isTablet()) {
        const float splitShare = 1.8F;
        addModeButton("Split Screen", "background_split_screen",
                      Point{std::floor(getWinSize().width / 2.0), std::floor(splitShare * getWinSize().height / 5.0)},
                      SplitScreenButtonTag, &Home::splitScreenMode);
    }
}

void Home::addModeButton(const std::string& text, const std::string& icon, const Point& position, std::int64_t tag,
                         void (Home::*handler)())
{
    const Size view = getWinSize();
    const bool tablet = isTablet();
    auto& util = QuorvaneUtil::getSharedInstance();
    auto button = IconWithText::create(text, FontUtil::modeFont(), util.unitToFontSize(tablet ? 0.4 : 0.5), position,
                                       static_cast<int>(tag), kWhite, icon, worldButtonPath(),
                                       Point{0.0, -(tablet ? view.height / 10.0 : view.height / 6.0)});
    static const std::map<std::int64_t, const char*> pictures = {
        {StoryButtonTag, "story.png"}, {PracticeButtonTag, "practice.png"}, {SplitScreenButtonTag, "split_screen.png"}};
    auto picture = Sprite::create(std::string(ControlsFolder) + pictures.at(tag));
    // highlightModeButton finds the picture by the button's tag plus one.
    picture->setTag(tag + 1);
    picture->setPosition(position);
    button->addChild(picture, ModePictureZ);
    if (auto label = button->getLabel()) {
        label->setOpacity(ModeCaptionOpacity);
        outlineCaption(*label);
    }
    addChild(button, 1);
    fadeButton(*button, ModeCaptionOpacity, 1.0);
    fadeNode(*picture);
    std::weak_ptr<Home> weakSelf = std::static_pointer_cast<Home>(shared_from_this());
    // A button answers only while its target lives: the menu is that target.
    button->setTouchSelectorTarget(shared_from_this());
    button->setTouchSelector([weakSelf, handler](const std::any&) {
        if (auto self = weakSelf.lock()) {
            ((*self).*handler)();
        }
    });
    if (auto iconSprite = button->getIconSprite()) {
        iconSprite->setScale(scaleFor(*iconSprite, view.width / 5.0, iconSprite->getContentSize().width));
        // The picture is drawn over the icon, so it must match it exactly.
        picture->setScale(iconSprite->getScale());
    }
}

void Home::addReportsImage(const Point& reference)
{
    const Size view = getWinSize();
    const bool tablet = isTablet();
    const double offset = tablet ? view.height / 12.0 : view.height / 8.0;
    auto button = IconWithText::create("", FontUtil::modeFont(), QuorvaneUtil::getSharedInstance().unitToFontSize(0.3),
                                       reference, static_cast<int>(ReportsButtonTag), kWhite, "reports",
                                       worldButtonPath(), Point{0.0, -offset});
    if (auto icon = button->getIconSprite()) {
        icon->setScale(scaleFor(*icon, tablet ? view.height / 7.0 : view.height / 5.5, icon->getContentSize().height));
        // Placed from the scaled icon's width, so it stays inside the left edge
        // at every size.
        button->setPosition(Point{icon->getContentSize().width * icon->getScale() * 2.0 / 3.0, reference.y});
        icon->setOpacity(ModeLabelOpacity);
    }
    if (auto label = button->getLabel()) {
        label->setOpacity(ModeLabelOpacity);
    }
    setToggleHandler(*button, &Home::showReports);
    addChild(button, 1);
    fadeButton(*button, FadedLabelOpacity, FadedLabelOpacity);
}

void Home::addDovu()
{
    const Size view = getWinSize();
    auto hero = Sprite::create(HeroImage);
    hero->setName("hero");
    const float tabletShare =
        ServerSettings::sharedInstance().getShowCrossPromoScreen() ? HeroFifthsWithCrossPromotion : HeroFifths;
    hero->setPosition(Point{view.width / 2.0, isTablet() ? tabletShare * view.height / 5.0 : 2.0 * view.height / 3.0});
    addChild(hero, 1);
    fadeNode(*hero);
}

void Home::addSetting(const Point& reference)
{
    const Size view = getWinSize();
    const double offset = isTablet() ? view.height / 12.0 : view.height / 8.0;
    auto button = IconWithText::create("", FontUtil::modeFont(), FontUtil::mediumFontSize(), reference,
                                       static_cast<int>(SettingsButtonTag), kWhite, "setting_btns",
                                       std::string(ControlsFolder) + "%@.png", Point{0.0, -offset});
    if (auto icon = button->getIconSprite()) {
        button->setPosition(Point{reference.x, icon->getContentSize().height * icon->getScale() * 2.0 / 3.0});
    }
    setToggleHandler(*button, [](Home& home) { home.onSettingsButtonClicked(); });
    addChild(button, 1);
    fadeButton(*button, FadedLabelOpacity, 1.0);
}

void Home::addOurAppsButton()
{
    const Size view = getWinSize();
    // Where the other-apps promotion runs, the corner opens it behind a
    // parental gate; elsewhere it opens the printables.
    const bool india = util::isIndia();
    auto button = IconWithText::create(
        "", FontUtil::buttonFont(), QuorvaneUtil::getSharedInstance().unitToFontSize(0.3), Point{0.0, 0.0},
        static_cast<int>(CornerButtonTag), kBlack, india ? IndiaCornerIcon : CornerIcon, CornerIconPath);
    button->setRotation(CornerButtonAngle);
    setToggleHandler(*button, india ? &Home::onOurAppsButtonClicked : &Home::showPrintables);
    addChild(button, 1);
    auto icon = button->getIconSprite();
    if (!icon) {
        return;
    }
    icon->setScale(scaleFor(*icon, isTablet() ? view.height / 4.5 : view.height / 3.5, icon->getContentSize().height));
    const Size shown{icon->getContentSize().width * icon->getScale(), icon->getContentSize().height * icon->getScale()};
    // It waits below the corner, out of sight, and bounces in after the first
    // second, so the eye is drawn to it once the menu is there.
    button->setPosition(Point{0.0, -shown.height});
    icon->setOpacity(0.8);
    if (auto label = button->getLabel()) {
        label->setOpacity(0.0);
    }
    // It comes to rest wholly on the screen, turned, a little off the
    // corner (centred 2/7 of its size in, half of it stayed out of sight).
    // The icon moves in the turned button's own space: the resting place on
    // the screen is turned back into it.
    const double turn = CornerButtonAngle * std::numbers::pi / 180.0;
    const double cosine = std::cos(turn);
    const double sine = std::sin(turn);
    const Size turned{shown.width * std::abs(cosine) + shown.height * std::abs(sine),
                      shown.width * std::abs(sine) + shown.height * std::abs(cosine)};
    const double margin = shown.height * CornerButtonMarginShare;
    const Point resting{turned.width / 2.0 + margin, turned.height / 2.0 + margin};
    const Point inButton{resting.x * cosine - resting.y * sine, resting.x * sine + resting.y * cosine};
    icon->runAction(Sequence::create(
        {DelayTime::create(1.0), ActionEase::create(MoveTo::create(1.0, inButton), EaseCurve::BounceOut)}));
}

void Home::fadeButton(IconWithText& button, double labelOpacity, double iconOpacity) const
{
    // No fade: a rebuilt menu shows at once, at the opacities already set.
    const double duration = getFadeInDuration();
    if (duration <= 0.0) {
        return;
    }
    if (auto label = button.getLabel()) {
        label->setOpacity(0.0);
        label->runAction(FadeTo::create(duration, labelOpacity));
    }
    if (auto icon = button.getIconSprite()) {
        icon->setOpacity(0.0);
        icon->runAction(FadeTo::create(duration, iconOpacity));
    }
}

void Home::fadeNode(Node& node) const
{
    const double duration = getFadeInDuration();
    if (duration <= 0.0) {
        return;
    }
    node.setOpacity(0.0);
    node.runAction(FadeTo::create(duration, 1.0));
}

bool Home::pushRegisteredScreen(const std::string& name) const
{
    auto& screens = ScreenRegistry::registry;
    if (!screens.contains(name)) {
        spdlog::info("Home: no {} screen is registered", name);
        return false;
    }
    auto scene = screens.create(name);
    if (!scene) {
        return false;
    }
    Director::getSharedInstance().pushScene(scene);
    return true;
}

void Home::postParentSectionOpened() const
{
    NotificationCenter::defaultCenter().postNotification(
        kRaiseEventNotification, std::map<std::string, std::string>{{kEventNameKey, kParentSectionOpenedEvent}});
}

void Home::setToggleHandler(IconWithText& button, std::function<void(Home&)> handler)
{
    const auto weakHome = weakSelf<Home>();
    // A button answers only while its target lives: the menu is that target.
    button.setTouchSelectorTarget(shared_from_this());
    button.setTouchToggleSelector([weakHome, handler = std::move(handler)](const std::any&, int started) {
        // On the finger's landing, not its lifting: the button answers at once.
        auto self = weakHome.lock();
        if (self && started == 1) {
            handler(*self);
        }
    });
}

std::string Home::worldButtonPath() const
{
    return fillPlaceholder(WorldButtonFormat, worldPathPrefix) + "/%@.png";
}

bool Home::isTablet() const
{
    return QuorvaneUtil::getSharedInstance().isIpad();
}

// --- learner chooser ---

bool Home::studentSelectionCanceled()
{
    // Nobody is logged in when the learner was deleted or a shared list named
    // no active one. Story and practice need a learner, and opening the
    // chooser again on every return would leave the child no way back.
    if (!Session::getSharedInstance().isStudentLoggedIn()) {
        const auto students = StudentFacade::getSharedInstance().fetchAllStudents();
        if (!students.empty()) {
            spdlog::info("The chooser was left with nobody logged in: the first learner plays");
            logIn(*students.front());
        }
    }
    return true;
}

void Home::logIn(const Student& student)
{
    Session::getSharedInstance().beginSessionFor(student);
}

} // namespace quorvane
