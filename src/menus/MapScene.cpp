/*
 * Shows the story map between scenes. On each enter it loads the world's tiled map and scales it
 * to the view, marks the road, places the villains already met and places the next villain
 * invisibly. It then walks the hero along the step objects of the next villain's group. After the
 * walk, the next villain fades in and blinks; then a timer, or any tap once touches are on, ends
 * the scene through StoryController only once. getPositionFrom turns map object coordinates into
 * view points using the tile size and tileset scale, so addMap must run before anything is placed.
 */
#include "menus/MapScene.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "board/SceneStrategy.h"
#include "characters/Character.h"
#include "characters/CharacterFactory.h"
#include "characters/roster/Dovu.h"
#include "data/model/Scene.h"
#include "data/model/StudentScene.h"
#include "data/names/EventNames.h"
#include "data/settings/Session.h"
#include "equations/FullAppStrategy.h"
#include "menus/SceneLevel.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TMXLayer.h"
#include "platform/engine/TMXTiledMap.h"
#include "platform/engine/TMXTilesetInfo.h"
#include "platform/engine/actions/Blink.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/FadeTo.h"
#include "platform/engine/actions/JumpTo.h"
#include "platform/engine/actions/RepeatForever.h"
#include "platform/engine/actions/ScaleTo.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/skeleton/SkeletonNode.h"
#include "shell/startup/EventTracker.h"
#include "story/StoryController.h"

namespace quorvane {

namespace {
std::int64_t wholeSecondsOnTheMapClock()
{
    return static_cast<std::int64_t>(std::floor(Clock::current().now()));
}

std::string mapPathFor(const std::string& worldPrefix)
{
    std::string path = MapScene::MapPathFormat;
    // Only the first "%@" of the format is replaced by the world prefix.
    path.replace(path.find("%@"), 2, worldPrefix);
    return path;
}

// A skeleton's box is that of its shown parts; a plain node's its content.
double drawnWidth(const Node& root)
{
    // A skeleton's own box covers only its shown parts, which the node's content size would not.
    if (const auto* skeleton = dynamic_cast<const SkeletonNode*>(&root)) {
        return skeleton->boundingBox().size.width;
    }
    return root.getBoundingBox().size.width;
}

// Mirrors the figure once: a skeleton's flip turns it back when repeated.
void mirror(Node& root)
{
    if (!root.isFlipX()) {
        root.setFlipX(true);
    }
}

Point objectPoint(const TMXObjectGroup::Object& object)
{
    // A missing x or y is read as 0.
    return Point{object.numberProperty("x").value_or(0.0), object.numberProperty("y").value_or(0.0)};
}
} // namespace

std::shared_ptr<SceneNode> MapScene::scene(const std::string& sceneName)
{
    auto scene = SceneNode::create();
    auto layer = std::make_shared<MapScene>();
    layer->setTag(LayerTag);
    layer->setName(sceneName);
    scene->addChild(layer);
    return scene;
}

void MapScene::onEnter()
{
    QuorvaneLayerBase::onEnter();
    startTime = wholeSecondsOnTheMapClock();
    ended = false;
    EventTracker::defaultTracker().logAnalyticsEventWithCategory(AnalyticsCategory, AnalyticsStart, getName());
    stopIntroMusic();
    // Clearing and resetting every pointer lets a second enter rebuild the map from scratch.
    removeAllChildrenWithCleanup(true);
    placed.clear();
    hero.reset();
    nextRuveduz.reset();
    // Touches stay off until the walk ends, so a tap cannot skip it.
    setUserInteractionEnabled(false);

    // The villains already met are read before the map is built.
    const std::vector<std::string> previous = villainsMetBefore();
    const auto level = SceneLevel::levelOfScene(getName());
    addMap(*level);
    addRoadMarks(level->getWorldPathPrefix(), level->getRuveduzCharacter());

    const TMXObjectGroup* nextGroup = nullptr;
    if (tileMap) {
        for (const std::string& name : previous) {
            // Villains already met are fully shown.
            addRuveduz(name, *tileMap, 1.0);
        }
        if (const auto next = level->getRuveduzCharacter()) {
            // The next villain is placed at opacity 0 and faded in after the walk; its group also
            // gives the hero's origin and steps.
            nextRuveduz = addRuveduz(*next, *tileMap, 0.0).ruveduz;
            nextGroup = tileMap->objectGroupNamed(*next);
        }
    }
    // With no map or no next villain, the group is null and the hero stands at the view's origin
    // and waits instead of walking.
    addHero(nextGroup);
}

std::vector<std::string> MapScene::villainsMetBefore() const
{
    // While a learner is logged in and their current scene is this one, the met villains come from
    // that learner's record; otherwise they come from the level.
    if (const auto studentId = Session::getSharedInstance().getLoggedInStudentId()) {
        const std::int32_t learner = *studentId;
        const auto current = FullAppStrategy().getCurrentSceneFor(learner);
        const auto scene = current ? current->scene() : nullptr;
        if (scene && scene->name() == getName()) {
            return StudentScene::getPreviousRuveduzsFromSameWorldFor(learner);
        }
    }
    return SceneLevel::villainsMetBefore(getName());
}

void MapScene::addRoadMarks(const std::string& world, const std::optional<std::string>& next)
{
    if (!tileMap || !next) {
        return;
    }
    const auto& groups = tileMap->getObjectGroups();
    // groups.size() serves as "not found". If names repeat, the last matching group is the one
    // taken.
    std::size_t nextIndex = groups.size();
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].getGroupName() == *next) {
            nextIndex = i;
        }
    }
    if (nextIndex == groups.size()) {
        // Nothing on the map says where the hero goes, so nothing is marked.
        return;
    }
    // The map's groups lie in the road's order: villains before the next one
    // are met, those after it still ahead.
    const double scale = scalingFactorForPosition;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const TMXObjectGroup::Object* spot = groups[i].objectNamed(RuveduzObject);
        if (!spot) {
            continue;
        }
        const Point at = getPositionFrom(objectPoint(*spot), *tileMap);
        if (i < nextIndex) {
            // The met badge is offset from the villain's spot by the map's own scale, so it keeps
            // its place as the map resizes.
            addMark(world, MetMarkName, Point{at.x + BadgeOffsetX * scale, at.y + BadgeOffsetY * scale}, 0.5, BadgeZ);
        } else if (i == nextIndex) {
            auto flag = addMark(world, NextMarkName, at, NextMarkAnchorY, GroundMarkZ);
            const double size = flag->getScale();
            // The flag pulses forever between its map scale and that scale times
            // NextMarkPulseScale.
            flag->runAction(RepeatForever::create(
                Sequence::create({ScaleTo::create(NextMarkPulseSeconds, size * NextMarkPulseScale),
                                  ScaleTo::create(NextMarkPulseSeconds, size)})));
        } else {
            addMark(world, AheadMarkName, at, AheadMarkAnchorY, GroundMarkZ);
        }
    }
    // Only the road to the next villain is dotted: the walk about to be made.
    for (const auto& object : groups[nextIndex].getObjects()) {
        // rfind at position 0 tests for the prefix only, so "step1" or "stepA" counts and "mystep"
        // does not.
        if (object.name.rfind(StepObjectPrefix, 0) == 0) {
            addMark(world, StepMarkName, getPositionFrom(objectPoint(object), *tileMap), 0.5, GroundMarkZ);
        }
    }
}

std::shared_ptr<Node> MapScene::addMark(const std::string& world, const char* mark, const Point& at, double anchorY,
                                        int z)
{
    std::string path = MarkPathFormat;
    path.replace(path.find("%@"), 2, world);
    // The order matters: the first "%@" takes the world, the second the mark's name.
    path.replace(path.find("%@"), 2, mark);
    auto picture = Sprite::create(path);
    picture->setName(mark);
    // Drawn at the map's own size, so they grow and shrink with it.
    picture->setScale(static_cast<float>(scalingFactorForPosition));
    picture->setAnchorPoint(Point{0.5, anchorY});
    picture->setPosition(at);
    addChild(picture, z);
    return picture;
}

void MapScene::addMap(const SceneStrategy& level)
{
    const std::string path = mapPathFor(level.getWorldPathPrefix());
    spdlog::info("Map file path: {}", path);
    playBackgroundMusic(level.getStoryBackgroundMusic());
    tileMap = TMXTiledMap::create(path);
    if (!tileMap) {
        // If the map fails to load, tileMap stays null; no marks or villains are placed and the
        // hero does not walk.
        return;
    }
    addChild(tileMap, MapZ);
    contentScaleOfMapBackground = 1.0;
    if (!tileMap->getLayers().empty() && tileMap->getLayers().front()->getTileset()) {
        // The scale comes from the first layer's tileset and defaults to 1 when there is none.
        contentScaleOfMapBackground = tileMap->getLayers().front()->getTileset()->contentScale;
    }
    const double mapWidth = tileMap->getContentSize().width * contentScaleOfMapBackground;
    // Fits the map's width to the view: a map 1536 wide at content scale 1 on a 1024 view gives
    // about 0.667.
    const float scale = mapWidth > 0.0 ? static_cast<float>(getWinSize().width / mapWidth) : 1.0f;
    tileMap->setScale(scale);
    // Map points are placed by the view's height as well as its width, so on
    // a screen of another shape than the map's the picture follows them in
    // height too; otherwise the villains and marks would miss the road.
    const double mapHeight = tileMap->getContentSize().height * contentScaleOfMapBackground;
    if (mapHeight > 0.0) {
        tileMap->setScaleY(static_cast<float>(getWinSize().height / mapHeight));
    }
    // This is the width scale, which the marks use as their own size.
    scalingFactorForPosition = scale;
}

void MapScene::addHero(const TMXObjectGroup* group)
{
    hero = CharacterFactory::create(Dovu::ClassName);
    auto root = hero ? hero->getRootNode() : nullptr;
    if (!root) {
        // Without a hero nothing walks; the screen still moves on after the pause.
        spdlog::error("The map has no hero to show");
        // Calling this directly still starts the move-on timer, so the story goes on.
        onAfterDovuMoved();
        return;
    }
    const TMXObjectGroup::Object* origin = group ? group->objectNamed(OriginObject) : nullptr;
    const Point start = origin ? objectPoint(*origin) : Point{};
    // With no origin object, the hero starts from map point (0, 0) converted.
    hero->setPosition(tileMap ? getPositionFrom(start, *tileMap) : Point{});
    // Sized by the view, not the map, so the hero reads the same on every screen.
    const double width = drawnWidth(*root);
    if (width > 0.0) {
        // Multiplying the current scale keeps the skeleton's own scale: a figure drawn 300 wide at
        // scale 1, aiming for 150, gets scale 0.5.
        root->setScale(root->getScale() * (getWinSize().width / HeroWidthDivisor) / width);
    }
    hero->addToParent(*this, HeroZ);
    if (origin && isFlipped(*origin)) {
        mirror(*root);
    }

    // Walk first, then the next villain fades in where the hero stopped, then a
    // pause to look before the screen moves on: one thing at a time for the
    // eye. The screen and the villain are held weakly, as the screen may be
    // left during the walk.
    const std::weak_ptr<MapScene> weak = weakSelf<MapScene>();
    const std::weak_ptr<Character> weakRuveduz = nextRuveduz;
    root->runAction(Sequence::create({
        DelayTime::create(WalkDelaySeconds),
        tileMap ? getMoveStepSequence(group, *tileMap) : DelayTime::create(NoStepsWaitSeconds),
        CallFunc::create(weak,
                         [weakRuveduz] {
                             if (auto ruveduz = weakRuveduz.lock()) {
                                 ruveduz->runAction(
                                     Sequence::create({FadeTo::create(RuveduzFadeSeconds, 1.0),
                                                       Blink::create(RuveduzBlinkSeconds, RuveduzBlinks)}));
                             }
                         }),
        DelayTime::create(AfterWalkSeconds),
        CallFunc::create(weak,
                         [weak] {
                             if (auto self = weak.lock()) {
                                 self->onAfterDovuMoved();
                             }
                         }),
    }));
}

Point MapScene::getPositionFrom(const Point& mapPoint, const TMXTiledMap& map) const
{
    const Size win = getWinSize();
    const Size tile = map.getTileSize();
    const double c = contentScaleOfMapBackground;
    const Point at = map.getPosition();
    // With a 1024 by 768 view and 64 by 48 tiles at scale 1, map point (32, 24) gives 512 across
    // and 384 up: the view's middle when the map sits at the origin. A zero tile size gives 0
    // instead of dividing by zero.
    const double across = tile.width * c > 0.0 ? win.width * mapPoint.x / (tile.width * c) : 0.0;
    const double up = tile.height * c > 0.0 ? win.height * mapPoint.y / (tile.height * c) : 0.0;
    return Point{at.x + static_cast<float>(across), at.y + static_cast<float>(up)};
}

MapScene::PlacedRuveduz MapScene::addRuveduz(const std::string& name, TMXTiledMap& map, double opacity)
{
    const TMXObjectGroup* group = map.objectGroupNamed(name);
    const TMXObjectGroup::Object* spot = group ? group->objectNamed(RuveduzObject) : nullptr;
    if (!spot) {
        // Without the group or its villain spot, nothing is placed and the empty result holds no
        // villain.
        return {};
    }
    const auto state = spot->numberProperty(StateProperty);
    // The state property, when present, picks the form the villain is made in.
    auto ruveduz = state ? CharacterFactory::create(name, static_cast<int>(*state)) : CharacterFactory::create(name);
    if (!ruveduz) {
        return {};
    }
    ruveduz->adjustScaleFor(BoardDisplayContext);
    ruveduz->setPosition(getPositionFrom(objectPoint(*spot), map));
    ruveduz->addToParent(*this, RuveduzZ);
    ruveduz->setOpacity(opacity);
    if (isFlipped(*spot)) {
        if (auto root = ruveduz->getRootNode()) {
            mirror(*root);
        }
    }
    // Keyed by name, so a villain placed twice replaces the earlier entry.
    placed[name] = ruveduz;
    return {ruveduz, *group};
}

std::shared_ptr<FiniteTimeAction> MapScene::getMoveStepSequence(const TMXObjectGroup* group, const TMXTiledMap& map)
{
    std::vector<std::shared_ptr<FiniteTimeAction>> hops;
    if (group) {
        // The jump height is given for a 768-point-high view and scaled by the real height.
        const double height = JumpHeight768 * getWinSize().height / ReferenceHeight;
        for (const auto& object : group->getObjects()) {
            // Objects that are not steps are skipped; the hero hops in the group's object order.
            if (object.name.rfind(StepObjectPrefix, 0) != 0) {
                continue;
            }
            hops.push_back(
                JumpTo::create(JumpSeconds, getPositionFrom(objectPoint(object), map), height, JumpsPerStep));
            // A flipped step turns the hero after it lands there. mirror only ever sets the flip,
            // so a later flipped step does not turn the hero back.
            if (isFlipped(object) && hero) {
                const std::weak_ptr<Node> weakRoot = hero->getRootNode();
                hops.push_back(CallFunc::create([weakRoot] {
                    if (auto root = weakRoot.lock()) {
                        mirror(*root);
                    }
                }));
            }
        }
    }
    if (hops.empty()) {
        // With no steps, a wait stands in for an empty sequence.
        return DelayTime::create(NoStepsWaitSeconds);
    }
    return Sequence::create(std::move(hops));
}

bool MapScene::isFlipped(const TMXObjectGroup::Object& object)
{
    const auto flipped = object.numberProperty(FlippedProperty);
    // Only a value of exactly 1 counts as flipped.
    return flipped && static_cast<int>(*flipped) == 1;
}

void MapScene::onAfterDovuMoved()
{
    // From here a tap may end the scene early; otherwise the timer ends it after MoveOnSeconds.
    setUserInteractionEnabled(true);
    const std::weak_ptr<MapScene> weak = weakSelf<MapScene>();
    scheduleOnce(
        MoveOnTimer,
        [weak](double) {
            if (auto self = weak.lock()) {
                self->moveToNextScreen();
            }
        },
        MoveOnSeconds);
}

bool MapScene::touchBegan(Touch&, const TouchEvent&)
{
    if (!isUserInteractionEnabled()) {
        return false;
    }
    // The pending timer is cancelled first, so it cannot fire after the tap has moved on.
    unscheduleAllSelectors();
    moveToNextScreen();
    // Returning true claims the touch.
    return true;
}

void MapScene::moveToNextScreen()
{
    // Two taps in one frame reach here twice before the scene changes.
    if (ended) {
        return;
    }
    ended = true;
    StoryController::getSharedInstance().onEndScene(getName());
}

std::string MapScene::sceneNameOrUnknown() const
{
    return getName().empty() ? std::string(UnknownSceneName) : getName();
}

void MapScene::onExit()
{
    NotificationCenter::defaultCenter().postNotification(
        kRaiseEventNotification,
        NotificationObject{{kEventNameKey, kLevelPlayedEvent},
                           {kNameProperty, sceneNameOrUnknown()},
                           {kDurationProperty, std::to_string(wholeSecondsOnTheMapClock() - startTime)}});
    // Marked ended so a timer or tap still arriving after exit does not end the scene a second
    // time.
    ended = true;
    QuorvaneLayerBase::onExit();
    // Drops the move-on timer if the scene is left before it fires.
    unscheduleAllSelectors();
    EventTracker::defaultTracker().logAnalyticsEventWithCategory(AnalyticsCategory, AnalyticsEnd, getName());
}

} // namespace quorvane
