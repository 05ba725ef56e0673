/*
 * Rebuilds the world menu on each enter. It clears the layer, sets music and background, takes the
 * planets from PlanetsBuilder, lays them on a horizontal CCSlidingLayer and adds the hand button.
 * As the strip's delegate, the menu rescales every planet by its distance from the view's middle
 * and enters a tapped planet through StoryController. The leaving flag lets the visit end once,
 * and exited stops delayed work after onExit. When the level reports a newly opened world, a
 * delayed chain slides the strip, sends a death event to the lock's powers, then fades the lock
 * and bursts particles.
 */
#include "menus/MainMenuLayer.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "board/SceneStrategy.h"
#include "characters/Character.h"
#include "characters/CharacterFactory.h"
#include "characters/LifeStatus.h"
#include "characters/events/BaseEvent.h"
#include "characters/events/BaseEventContext.h"
#include "characters/events/EventCallbackArguments.h"
#include "characters/events/EventHandlerCollection.h"
#include "characters/events/EventType.h"
#include "characters/roster/Lock.h"
#include "data/util/QuorvaneUtil.h"
#include "menus/CCSlidingLayer.h"
#include "menus/EntityWithBounds.h"
#include "menus/Planet.h"
#include "menus/PlanetsBuilder.h"
#include "menus/SceneLevel.h"
#include "platform/engine/Button.h"
#include "platform/engine/Director.h"
#include "platform/engine/RunLoop.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/FadeTo.h"
#include "platform/engine/actions/MoveBy.h"
#include "platform/engine/actions/Repeat.h"
#include "platform/engine/actions/ScaleTo.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/engine/actions/Spawn.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "shell/effects/CCExplosion.h"
#include "shell/media/FontUtil.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/widgets/IconWithText.h"
#include "story/StoryController.h"

namespace quorvane {

namespace {
std::int64_t wholeSecondsNow()
{
    // Whole seconds, so the posted duration is a whole number: entered at 100.7 and left at 130.2
    // reports 130 - 100 = 30.
    return static_cast<std::int64_t>(std::floor(Clock::current().now()));
}
} // namespace

std::shared_ptr<SceneNode> MainMenuLayer::scene(const std::string& sceneName)
{
    auto scene = SceneNode::create();
    auto layer = std::make_shared<MainMenuLayer>();
    layer->setTag(LayerTag);
    // The name is what SceneLevel and StoryController key on for this scene.
    layer->setName(sceneName);
    scene->addChild(layer);
    return scene;
}

void MainMenuLayer::onEnter()
{
    QuietGameController::onEnter();
    startTime = wholeSecondsNow();
    // Clearing first makes a second enter rebuild the menu instead of stacking a second strip and
    // hand.
    removeAllChildrenWithCleanup(true);
    // Both flags are reset so a menu that is entered again can be left again.
    leaving = false;
    exited = false;
    playBackgroundMusic(BackgroundMusic);
    setupBackground(BackgroundImage, BackgroundModeCover);
    const auto level = SceneLevel::currentLevelFor(getName());
    addPlanets(*level);
    // The strip claims every touch it is offered, so the hand lies above it
    // and answers its own touches; leaving goes once, like a planet's.
    backbutton = createHandButton(static_cast<int>(HandButtonHeightShare * getWinSize().height));
    // The button is a child of the menu, so its callback holds the menu weakly rather than forming
    // a cycle.
    const std::weak_ptr<MainMenuLayer> weak = sharedAs<MainMenuLayer>();
    backbutton->setCallback([weak](Button& pressed) {
        if (auto self = weak.lock(); self && self->beginLeaving()) {
            self->onQuitClicked(&pressed);
        }
    });
    addChild(backbutton, HandButtonZ);
    setUserInteractionEnabled(true);
}

void MainMenuLayer::onExit()
{
    // Set first, so the delayed unlock steps that are still pending see the menu as gone.
    exited = true;
    NotificationCenter::defaultCenter().postNotification(
        kRaiseEventNotification,
        NotificationObject{{kEventNameKey, kLevelPlayedEvent},
                           {kNameProperty, sceneNameOrUnknown()},
                           {kDurationProperty, std::to_string(wholeSecondsNow() - startTime)}});
    if (slidingLayer) {
        // Cleared so the strip, if it outlives the menu, calls back nothing.
        slidingLayer->setDelegate(nullptr);
    }
    // A lock still opening holds its event's context, and so the menu.
    for (const auto& planet : planets) {
        const auto& widget = planet->getIconWithText();
        if (widget && widget->getOverlayImage()) {
            // Removing the overlay drops the lock, and with it the event context that holds the
            // menu.
            widget->removeOverlayImage();
        }
    }
    QuietGameController::onExit();
}

std::string MainMenuLayer::sceneNameOrUnknown() const
{
    return getName().empty() ? std::string(UnknownSceneName) : getName();
}

int MainMenuLayer::planetsIconContentSize() const
{
    const QuorvaneUtil& util = QuorvaneUtil::getSharedInstance();
    // The slot is given in units, turned into pixels and then into content points.
    return util.pixelToContentSize(util.unitToPixelSize(SlotUnits));
}

int MainMenuLayer::computeXRoom(int slotSize) const
{
    return computeXRoom(getWinSize().width, slotSize, planets.size());
}

// For example, computeXRoom(1024, 100, 3): the slot with its quarter gap is 125, which fits 8
// times; 3 planets are fewer, so the count becomes 4, giving 1024 / 4 = 256. With 20 planets it
// stays 8, giving 128.
int MainMenuLayer::computeXRoom(double viewWidth, int slotSize, std::size_t planetCount)
{
    const int slotWithGap = slotSize + slotSize / 4;
    // A zero or negative slot would divide by zero, so one planet takes the whole width.
    if (slotWithGap <= 0) {
        return static_cast<int>(viewWidth);
    }
    auto perScreen = static_cast<std::size_t>(std::max(0.0, std::trunc(viewWidth / slotWithGap)));
    if (planetCount < perScreen) {
        // With few planets, they spread over one more place than there are planets instead of
        // bunching at the left.
        perScreen = planetCount + 1;
    }
    if (perScreen == 0) {
        // A slot wider than the view fits no times, so the room is the whole width.
        return static_cast<int>(viewWidth);
    }
    return static_cast<int>(viewWidth / static_cast<double>(perScreen));
}

float MainMenuLayer::computeLabelScale(int room, const IconWithText& planetIconWithText) const
{
    const auto& label = planetIconWithText.getLabel();
    const float width = label ? static_cast<float>(label->getContentSize().width) : 0.0f;
    if (width <= 0.0f) {
        // A missing or empty label keeps its scale, which also avoids a division by zero.
        return 1.0f;
    }
    // Labels only shrink, to 90% of the room: with room 256 and a label 300 wide, the scale is 0.9
    // * 256 / 300 = 0.768. A label 100 wide stays at 1.
    return std::min(LabelWidthShare * static_cast<float>(room) / width, 1.0f);
}

void MainMenuLayer::addPlanets(const SceneStrategy& level)
{
    const Size win = getWinSize();
    const int fontSize = QuorvaneUtil::getSharedInstance().unitToFontSize(FontUnits);
    const std::string font = FontUtil::headerFont();
    // A fresh list on every enter; the planets of an earlier visit are no longer this menu's.
    planets = PlanetsBuilder::getSharedInstance().buildPlanets();
    const int slot = planetsIconContentSize();
    const int room = computeXRoom(slot);

    // Two planets a view: the strip is as many views wide as that takes.
    const double screens = std::ceil(static_cast<double>(planets.size()) / 2.0);
    slidingLayer =
        CCSlidingLayer::slidingLayer(CCSlidingLayer::SlideHorizontal, Color::clear(),
                                     Size{win.width * screens, win.height}, Rect{0.0, 0.0, win.width, win.height});
    slidingLayer->setDelegate(sharedAs<MainMenuLayer>());
    addChild(slidingLayer, StripZ);

    for (std::size_t i = 0; i < planets.size(); ++i) {
        const auto& planet = planets[i];
        // The first planet starts in the middle of the view, the rest one
        // room apart along the strip.
        const Point position{std::trunc(win.width / 2.0) + room * static_cast<double>(i), std::trunc(win.height / 2.0)};
        auto widget =
            IconWithText::create(planet->getName(), font, fontSize, position, static_cast<int>(i), planet->getColor(),
                                 planet->getIconName(), PlanetIconPath, Point{0.0, -static_cast<double>(slot / 2)});
        planet->setIconWithText(widget);
        const auto& icon = widget->getIconSprite();
        const float iconHeight = icon ? static_cast<float>(icon->getContentSize().height) : 0.0f;
        const float iconScale =
            iconHeight > 0.0f ? static_cast<float>(win.height) * IconHeightShare / iconHeight : 1.0f;
        widget->updateIconScale(iconScale, computeLabelScale(room, *widget));
        if (planet->isLocked()) {
            // The lock is made by class name; if the factory gives something that is not an
            // OverlayFigure, the planet shows no lock but stays locked.
            if (auto lock = std::dynamic_pointer_cast<OverlayFigure>(CharacterFactory::create(Lock::ClassName))) {
                widget->addOverlayCharacter(lock);
            }
        }
        widget->addToParent(*slidingLayer, PlanetZ);
        // Its bounds are taken once the icon is scaled and placed: the growth
        // towards the middle is measured from them.
        auto entity = EntityWithBounds::create(planet->getName());
        entity->initializePosition(widget->getIconPosition(), icon);
        planet->setEntityWithBounds(entity);
    }
    // Planets grow towards the middle of the view; size them for where the
    // strip starts before the first frame shows them all alike.
    sliderPositionUpdated(slidingLayer->getPosition());

    // The new world opens a second after the menu shows, so the child sees it
    // happen. The level is fetched again here: the one passed in is only
    // borrowed, and the menu may have gone by then (held weakly).
    if (level.getIsNewWorldUnlocked()) {
        const std::weak_ptr<MainMenuLayer> weak = weakSelf<MainMenuLayer>();
        auto keptLevel = SceneLevel::currentLevelFor(getName());
        RunLoop::getSharedInstance().performSelectorAfterDelay(
            weak,
            [weak, keptLevel] {
                if (auto self = weak.lock()) {
                    self->startUnlockNextWorld(*keptLevel);
                }
            },
            UnlockDelaySeconds);
    }
}

void MainMenuLayer::sliderPositionUpdated(const Point& position)
{
    // The strip's x is its offset, negative once it slides left, so halfWidth - x is the view's
    // middle in strip coordinates.
    const float halfWidth = static_cast<float>(getWinSize().width / 2.0);
    for (const auto& planet : planets) {
        const auto& entity = planet->getEntityWithBounds();
        const auto& widget = planet->getIconWithText();
        if (!entity || !widget) {
            continue;
        }
        const double centre = entity->rect.getMinX() + entity->rect.size.width / 2.0;
        const float distance = std::trunc(std::abs(centre - (halfWidth - position.x)));
        // The factor falls from 1.3 at the middle to a floor of 0.5. With halfWidth 512 and the
        // strip at -256, a planet centred at 768 gets 1.3, one at 512 gets 1.3 - 256/512 = 0.8,
        // and one 700 away gets 0.5.
        const float factor = std::max(SmallestFactor, LargestFactor - distance / halfWidth);
        // Scaling back to the original first keeps the factors of successive reports from
        // compounding.
        widget->scaleDownToOriginalScale();
        widget->scaleUpBy(factor);
    }
}

void MainMenuLayer::sliderClicked(const Point& point)
{
    for (const auto& planet : planets) {
        const auto& widget = planet->getIconWithText();
        // The first planet in the list whose icon is hit wins.
        if (widget && widget->doesTouchIconAt(point)) {
            onPlanetClicked(planet);
            return;
        }
    }
}

void MainMenuLayer::onPlanetClicked(const std::shared_ptr<Planet>& planet)
{
    // A planet that is not in this visit's list is ignored.
    const bool ours = std::find(planets.begin(), planets.end(), planet) != planets.end();
    // The leaving check comes last, so a tap on a locked or inactive planet does not use up the
    // single exit.
    if (!ours || planet->isLocked() || !planet->isActive() || !beginLeaving()) {
        return;
    }
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    StoryController::getSharedInstance().onEndScene(getName());
}

bool MainMenuLayer::beginLeaving()
{
    if (leaving || exited) {
        return false;
    }
    leaving = true;
    return true;
}

void MainMenuLayer::startUnlockNextWorld(const SceneStrategy&)
{
    if (exited || !slidingLayer) {
        return;
    }
    std::shared_ptr<Planet> locked;
    std::shared_ptr<Planet> previous;
    // The search starts at the second planet, so the locked world it finds always has one before
    // it.
    for (std::size_t i = 1; i < planets.size(); ++i) {
        if (planets[i]->isLocked()) {
            locked = planets[i];
            previous = planets[i - 1];
            break;
        }
    }
    if (!locked || !locked->getIconWithText() || !previous->getIconWithText()) {
        return;
    }
    // The gap is negative when the locked planet lies to the right, so the strip moves left by it.
    // With room 256, 200 steps of -1.28 points, each 0.01 s long, move it 256 points in 2 s.
    const double distance =
        previous->getIconWithText()->getIconPosition().x - locked->getIconWithText()->getIconPosition().x;
    const std::weak_ptr<MainMenuLayer> weak = weakSelf<MainMenuLayer>();
    // The strip's own reports stop below one point a frame, so each step reports.
    auto step = Sequence::create({MoveBy::create(UnlockSlideStepSeconds, Point{distance / UnlockSlideSteps, 0.0}),
                                  CallFunc::create(weak, [weak] {
                                      if (auto self = weak.lock(); self && self->slidingLayer) {
                                          self->sliderPositionUpdated(self->slidingLayer->getPosition());
                                      }
                                  })});
    // After the slide and a 0.5 s pause, the lock is opened.
    slidingLayer->runAction(
        Sequence::create({Repeat::create(step, UnlockSlideSteps), DelayTime::create(UnlockPauseSeconds),
                          CallFunc::create(weak, [weak, locked, previous] {
                              if (auto self = weak.lock()) {
                                  self->actualUnlock(locked, previous);
                              }
                          })}));
}

void MainMenuLayer::actualUnlock(const std::shared_ptr<Planet>& planet, const std::shared_ptr<Planet>& previousWorld)
{
    if (exited || !planet || !previousWorld) {
        return;
    }
    planet->setLocked(false);
    planet->setActive(true);
    // The opened world becomes the only one of the pair that onPlanetClicked accepts.
    previousWorld->setActive(false);
    const auto& widget = planet->getIconWithText();
    // If the overlay is not a Character, the planet stays open and active but no lock animation
    // plays.
    auto lock = widget ? std::dynamic_pointer_cast<Character>(widget->getOverlayImage()) : nullptr;
    if (!lock) {
        return;
    }
    auto self = sharedAs<MainMenuLayer>();
    // The pending event reaches the menu weakly, so a lock still opening
    // when the child leaves does not keep the menu alive.
    const std::weak_ptr<MainMenuLayer> weak = self;
    CallbackTarget target = std::make_shared<std::weak_ptr<MainMenuLayer>>(weak);
    CallbackSelector onDied = [weak](const std::any& arguments) {
        if (auto menu = weak.lock()) {
            menu->onAfterActualUnlock(arguments);
        }
    };
    // The event sets the lock's health to dead, and onDied is to be called back for the died event
    // that follows.
    auto event = BaseEvent::eventWithType(EventTypeHealthChange, EventPayload(LifeStatusDead), lock, target, onDied,
                                          EventTypeDied);
    // The menu is passed as the context's scene, with no land and no board.
    auto context = BaseEventContext::contextWithLand(nullptr, nullptr, lock, self);
    // The menu has no land, which a character's own dispatch asks of a
    // context: the lock's powers get the event directly.
    lock->powers().filterAllByEvent(*event).applyOnEvent(event, context);
}

void MainMenuLayer::onAfterActualUnlock(const std::any& arguments)
{
    if (exited) {
        return;
    }
    // If the arguments hold another type, the cast gives null and nothing further happens.
    const auto* callback = std::any_cast<EventCallbackArguments>(&arguments);
    auto lock = callback && callback->event ? callback->event->target() : nullptr;
    if (!lock) {
        return;
    }
    // The action's callback holds the lock weakly, so the running action does not keep it alive.
    const std::weak_ptr<Character> weakLock = lock;
    // The lock leaves the stage once it has shrunk out of sight.
    lock->runAction(Sequence::create(
        {Spawn::create({FadeTo::create(LockVanishSeconds, 0.0), ScaleTo::create(LockVanishSeconds, 0.0)}),
         CallFunc::create([weakLock] {
             if (auto vanished = weakLock.lock()) {
                 vanished->onBeforeExit();
             }
         })}));
    const Size win = getWinSize();
    // The burst comes from the view's middle: 100 particles in every direction, pulled downwards.
    CCExplosion::createIn(*this, Point{win.width / 2.0, win.height / 2.0}, ExplosionAngle, ExplosionAngleSpread, 0.0,
                          ExplosionGravityY, ExplosionParticles);
}

} // namespace quorvane
