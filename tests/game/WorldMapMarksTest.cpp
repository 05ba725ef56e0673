// The six maps of the world of magic, each opened as the story opens it for
// a learner who has just reached it, with the game's own map file, scene
// list and levels: the flag stands where the learner's current level sends
// the hero, the road behind is ticked, the road ahead carries stones, the
// hops to the flag are printed, and no two maps look alike.
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenCensus.h"
#include "board/SceneStrategy.h"
#include "board/SceneStrategyResolver.h"
#include "characters/Character.h"
#include "data/model/RecordStatus.h"
#include "data/model/Scene.h"
#include "data/model/Student.h"
#include "data/model/StudentScene.h"
#include "data/settings/Session.h"
#include "equations/FullAppStrategy.h"
#include "menus/MapScene.h"
#include "platform/engine/TMXTiledMap.h"
#include "platform/store/KeyPath.h"
#include "platform/store/SortDescriptor.h"

namespace quorvane {
namespace {

class WorldMapMarksTest : public ScreenCensus {
protected:
    // The map rows of the story, in story order.
    static std::vector<std::string> mapScenes()
    {
        std::vector<std::string> names;
        for (const auto& scene : Scene::fetchWithPredicate(
                 key(Scene::Attributes::type) == std::string(MapScene::ClassName),
                 SortDescriptor(key(Scene::Attributes::sequence), true), StudentScene::defaultContext(), 0)) {
            names.push_back(scene->name().value_or(""));
        }
        return names;
    }

    // Finishes every scene of the learner before the named one.
    void placeLearnerAt(const std::string& sceneName)
    {
        const auto learner = Session::getSharedInstance().getLoggedInStudentId();
        ASSERT_TRUE(learner.has_value());
        const StudentScene::Context context = StudentScene::defaultContext();
        for (const auto& row : StudentScene::fetchWithPredicate(
                 key(StudentScene::Relationships::student, Student::kEntityIdAttribute)
                     == static_cast<std::int32_t>(*learner),
                 SortDescriptor(key(StudentScene::Relationships::scene, Scene::Attributes::sequence), true), context,
                 0)) {
            if (row->scene() && row->scene()->name() == sceneName) {
                break;
            }
            row->setStatus(std::string(RecordStatus::COMPLETED));
        }
        ASSERT_TRUE(context->save());
    }

    // The villain of the learner's current level, as the story knows it.
    static std::optional<std::string> currentVillain()
    {
        const auto learner = Session::getSharedInstance().getLoggedInStudentId();
        const auto row = FullAppStrategy().getCurrentSceneFor(static_cast<std::int32_t>(*learner));
        return SceneStrategyResolver::getSharedInstance().findStrategyFor(row)->getRuveduzCharacter();
    }

    std::shared_ptr<MapScene> runningMap()
    {
        const auto scene = director().getRunningScene();
        return scene ? std::dynamic_pointer_cast<MapScene>(scene->getChildByTag(MapScene::LayerTag)) : nullptr;
    }

    static std::vector<std::shared_ptr<Node>> marks(const MapScene& map, const char* name)
    {
        std::vector<std::shared_ptr<Node>> found;
        for (const auto& child : map.getChildren()) {
            if (child->getName() == name) {
                found.push_back(child);
            }
        }
        return found;
    }
};

TEST_F(WorldMapMarksTest, EachMapFlagsTheLearnersNextVillainAndMarksTheRoadBehindAndAhead)
{
    std::vector<std::string> maps = mapScenes();
    ASSERT_EQ(maps.size(), 6U);
    // What each map shows: the flag's place and the marks' counts.
    std::set<std::tuple<long, long, std::size_t, std::size_t, std::size_t>> looks;
    for (std::size_t index = 0; index < maps.size(); ++index) {
        const std::string& name = maps[index];
        SCOPED_TRACE(name);
        if (index > 0) {
            startOver();
        }
        placeLearnerAt(name);
        const auto villain = currentVillain();
        ASSERT_TRUE(villain.has_value());
        ASSERT_TRUE(open(name));
        const auto map = runningMap();
        ASSERT_NE(map, nullptr);
        const auto& tiles = map->getTileMap();
        ASSERT_NE(tiles, nullptr);

        // The groups list the villains in story order; the learner's is the next.
        const auto& groups = tiles->getObjectGroups();
        std::size_t next = groups.size();
        for (std::size_t i = 0; i < groups.size(); ++i) {
            if (groups[i].getGroupName() == *villain) {
                next = i;
            }
        }
        ASSERT_LT(next, groups.size()) << *villain << " has no place on the map";
        const TMXObjectGroup& road = groups[next];

        const auto flags = marks(*map, MapScene::NextMarkName);
        ASSERT_EQ(flags.size(), 1U);
        const Point spot = map->getPositionFrom(
            Point{road.objectNamed(MapScene::RuveduzObject)->x, road.objectNamed(MapScene::RuveduzObject)->y}, *tiles);
        EXPECT_NEAR(flags[0]->getPosition().x, spot.x, 0.5);
        EXPECT_NEAR(flags[0]->getPosition().y, spot.y, 0.5);
        // The villain who waits there is the one the hero walks to.
        ASSERT_NE(map->getNextRuveduz(), nullptr);
        EXPECT_NEAR(map->getNextRuveduz()->getRootNode()->getPosition().x, spot.x, 0.5);

        std::size_t hops = 0;
        for (const auto& object : road.getObjects()) {
            hops += object.name.rfind(MapScene::StepObjectPrefix, 0) == 0 ? 1 : 0;
        }
        EXPECT_EQ(marks(*map, MapScene::MetMarkName).size(), next);
        EXPECT_EQ(marks(*map, MapScene::AheadMarkName).size(), groups.size() - next - 1);
        EXPECT_EQ(marks(*map, MapScene::StepMarkName).size(), hops);
        looks.insert({std::lround(flags[0]->getPosition().x), std::lround(flags[0]->getPosition().y),
                      marks(*map, MapScene::MetMarkName).size(), marks(*map, MapScene::AheadMarkName).size(),
                      marks(*map, MapScene::StepMarkName).size()});
    }
    EXPECT_EQ(looks.size(), maps.size()) << "two maps show the same road";
}

// A map opened by name for a learner still at the start of the story shows
// what its own place in the story has met, as when the story reaches it.
TEST_F(WorldMapMarksTest, AMapOpenedByNameShowsTheVillainsItsPlaceInTheStoryHasMet)
{
    const std::vector<std::string> maps = mapScenes();
    ASSERT_FALSE(maps.empty());
    const std::string last = maps.back();
    placeLearnerAt(last);
    ASSERT_TRUE(open(last));
    std::set<std::string> reached;
    for (const auto& [name, villain] : runningMap()->getPlacedRuveduzs()) {
        if (villain != runningMap()->getNextRuveduz()) {
            reached.insert(name);
        }
    }
    ASSERT_FALSE(reached.empty());

    startOver();
    ASSERT_TRUE(open(last));
    std::set<std::string> byName;
    for (const auto& [name, villain] : runningMap()->getPlacedRuveduzs()) {
        if (villain != runningMap()->getNextRuveduz()) {
            byName.insert(name);
        }
    }
    EXPECT_EQ(byName, reached);
}

} // namespace
} // namespace quorvane
