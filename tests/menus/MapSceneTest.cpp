/*
 * Checks the map screen of a story row. It loads a one-tile TMX map that each test writes, scales
 * the map to the view, makes the hero and the villains from the map's object groups, walks the
 * hero from the origin through the step objects, fades in the next villain and then ends the row.
 * The fixture turns three rows of the StoryPlayerTest story into a board, a map and a main menu in
 * the world of magic. It also registers character makers that record each character by name, and
 * it counts how often the next screen is built. Tests advance time with step() and read positions,
 * opacity, mirroring and the learner's record; the last test checks the game's own map file
 * against the scene list.
 */
#include "menus/MapScene.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "board/SceneStrategyLevelTable.h"
#include "board/SceneStrategyResolver.h"
#include "configuration/json/array.h"
#include "configuration/json/object.h"
#include "configuration/json/reader.h"
#include "data/model/Scene.h"
#include "data/services/LevelTable.h"
#include "platform/engine/TMXTiledMap.h"
#include "platform/engine/TouchDispatcher.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/store/KeyPath.h"
#include "story/StoryPlayerTest.h"

namespace quorvane {
namespace {

// One object of a test map: name, place (map editor coordinates, y down)
// and properties.
struct MapObject {
    // Written as the object's name attribute; the walk tests use the names ruveduz, origin and
    // stepN.
    std::string name;
    // x and y go into the TMX object unchanged; the screen flips y against the map's height, so
    // origin (20, 360) on a 384-high map lands at view height 2 × (384 − 360) = 48.
    double x;
    double y;
    // Each entry becomes a TMX property; tests use isFlipped and state, and only an isFlipped
    // value of 1 is shown to mirror.
    std::map<std::string, std::string> properties;
};

// Fixture on the story test database of StoryPlayerTest; every character made for Treevil or Hypno
// is pushed onto made with its name, so tests can inspect it.
class MapSceneTest : public StoryPlayerTest {
protected:
    // A one-tile map twice as small as the view: the map is scaled by 2.
    static constexpr int kTileWidth = 512;
    static constexpr int kTileHeight = 384;

    // The base set-up runs first because the scene rows are edited in its database context, and
    // the rows must be retyped before showMap builds the map scene for the mystery row.
    void SetUp() override
    {
        StoryPlayerTest::SetUp();
        // Installs the level table that maps acts to strategies; TearDown installs nullptr again
        // so the next test starts without it.
        LevelTable::slot.install(std::make_shared<SceneStrategyLevelTable>());
        // The test story's board becomes Treevil's and its mystery row a map
        // leading to Hypno, both in the world of magic.
        setScene(kScenes[kBoard].name, "VortleScene", "Treevil");
        // The mystery row becomes the map scene; its act, Hypno, picks the group of map objects
        // the hero walks.
        setScene(kScenes[kMystery].name, MapScene::ClassName, "Hypno");
        // The worlds row follows the map; giving it the MainMenuLayer type lets the registry entry
        // below count how often the screen after the map is built.
        setScene(kScenes[kWorlds].name, "MainMenuLayer", "MovingToNextPlanet");
        SceneClassRegistry::registry.add("MainMenuLayer", [this](const std::string& name) {
            ++nextScenesBuilt;
            return standInScene("MainMenuLayer", name);
        });
        // Each villain gets two makers, one without and one with a state argument; both record the
        // character under its name so madeOf can find it, and the state test reads which state
        // reached the character.
        for (const char* name : {"Treevil", "Hypno"}) {
            CharacterFactory::registry.add(name,
                                           {[this, name] {
                                                auto character = std::make_shared<StandInCharacter>();
                                                made.emplace_back(name, character);
                                                return character;
                                            },
                                            [this, name](int state) {
                                                auto character = std::make_shared<StandInCharacter>(state);
                                                made.emplace_back(name, character);
                                                return character;
                                            }});
        }
        // The tileset's image source tiles.webp is resolved next to map.tmx, so the picture is
        // written into the folder writeMap uses, at the tile's size.
        writeWebp("Assets/image/quorvane/magic/map/tiles.webp", kTileWidth, kTileHeight);
        const auto C = RecordStatus::COMPLETED;
        // Every row before the mystery is done and the mystery is not started, so ended() turns
        // true only when the map screen completes that row.
        addLearner({{kCapture, C},
                    {kEncounter, C},
                    {kBoard, C},
                    {kMystery, RecordStatus::NOT_STARTED},
                    {kWorlds, RecordStatus::NOT_STARTED}});
    }

    void TearDown() override
    {
        LevelTable::slot.install(nullptr);
        StoryPlayerTest::TearDown();
    }

    void setScene(const std::string& name, const std::string& type, const std::string& act)
    {
        // With a fetch limit of 1 the size check only catches a missing row; ASSERT in this void
        // helper returns from the helper alone, not from the test.
        auto scenes = Scene::fetchWithPredicate(key(Scene::Attributes::name) == name, std::nullopt, context, 1);
        ASSERT_EQ(scenes.size(), 1U);
        scenes.front()->setType(type);
        scenes.front()->setAct(act);
        scenes.front()->setWorld(std::string("Magic"));
        // Saved at once so the map scene, which looks the row up by name, sees the new type, act
        // and world.
        ASSERT_TRUE(context->save());
    }

    // Writes the world's map with these groups, on one tile of that size.
    void writeMap(const std::map<std::string, std::vector<MapObject>>& groups, int tileWidth = kTileWidth,
                  int tileHeight = kTileHeight)
    {
        // One 1×1 orthogonal layer whose single cell holds gid 1, the first tile of the only
        // tileset, so the map's content size equals one tile, for example 512 × 384.
        std::ostringstream xml;
        xml << "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"" << tileWidth
            << "\" tileheight=\"" << tileHeight << "\">"
            << "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"" << tileWidth << "\" tileheight=\"" << tileHeight
            << "\"><image source=\"tiles.webp\"/></tileset>"
            << "<layer name=\"ground\" width=\"1\" height=\"1\"><data encoding=\"csv\">1</data></layer>";
        // std::map writes the groups in name order; inside a group the objects keep the vector's
        // order, so a stray object can sit between the steps.
        for (const auto& [group, objects] : groups) {
            xml << "<objectgroup name=\"" << group << "\">";
            for (const MapObject& object : objects) {
                xml << "<object name=\"" << object.name << "\" x=\"" << object.x << "\" y=\"" << object.y << "\">";
                xml << "<properties>";
                for (const auto& [key, value] : object.properties) {
                    xml << "<property name=\"" << key << "\" value=\"" << value << "\"/>";
                }
                xml << "</properties></object>";
            }
            xml << "</objectgroup>";
        }
        xml << "</map>";
        // Overwrites the map of an earlier case, which the looped tests rely on when they call
        // writeStandardMap again.
        std::ofstream(bundle / "Assets/image/quorvane/magic/map/map.tmx") << xml.str();
    }

    // A path of four hops along the bottom, Treevil and Hypno standing by.
    void writeStandardMap(std::map<std::string, std::string> ruveduzProperties = {})
    {
        // Treevil, the villain already met, stands at (40, 300); the Hypno group holds the next
        // villain, the hero's origin, four steps ending at (350, 350) and an object named other
        // that is not a step.
        writeMap({{"Treevil", {{"ruveduz", 40, 300, {}}}},
                  {"Hypno",
                   {{"ruveduz", 400, 300, std::move(ruveduzProperties)},
                    {"origin", 20, 360, {}},
                    {"step1", 100, 360, {}},
                    {"other", 0, 0, {}},
                    {"step2", 200, 360, {}},
                    {"step3", 300, 360, {}},
                    {"step4", 350, 350, {}}}}});
    }

    std::shared_ptr<MapScene> showMap()
    {
        director().runWithScene(standInScene("Home", "Home"));
        auto scene = MapScene::scene(kScenes[kMystery].name);
        director().pushScene(scene);
        director().applyPendingSceneChange();
        // The scene's first child is taken as the map layer; the cast yields null if it is
        // anything else.
        return std::dynamic_pointer_cast<MapScene>(scene->getChildren().front());
    }

    // Engine point to view point.
    static Point view(const Point& engine) { return Point{engine.x, kViewHeight - engine.y}; }
    void tap(std::int64_t id = 1)
    {
        // Both phases hit one spot: engine (500, 500) becomes view (500, kViewHeight − 500);
        // distinct ids let the two-taps case send separate touches.
        director().getTouchDispatcher().touchBegan(id, view({500, 500}));
        director().getTouchDispatcher().touchEnded(id, view({500, 500}));
    }
    bool ended() const { return statusOf(kMystery) == RecordStatus::COMPLETED; }
    std::shared_ptr<StandInCharacter> madeOf(const std::string& name) const
    {
        // Returns the first character made under that name, so a test that shows the map more than
        // once clears made first.
        for (const auto& [made_name, character] : made) {
            if (made_name == name) {
                return character;
            }
        }
        return nullptr;
    }

    int nextScenesBuilt = 0;
};

TEST_F(MapSceneTest, TheMapSpansTheViewAndMapPointsScaleWithIt)
{
    writeStandardMap();
    auto map = showMap();
    ASSERT_NE(map->getTileMap(), nullptr);
    EXPECT_EQ(map->getTag(), MapScene::LayerTag);
    EXPECT_DOUBLE_EQ(map->getContentScaleOfMapBackground(), 1.0);
    EXPECT_DOUBLE_EQ(map->getScalingFactorForPosition(), 2.0);
    EXPECT_DOUBLE_EQ(map->getTileMap()->getScale(), 2.0);

    map->getTileMap()->setPosition(Point{10.0, 20.0});
    struct Case {
        Point mapPoint;
        Point screen;
    };
    // getPositionFrom takes a point in the tile map's own space and applies its scale and
    // position: with the map at (10, 20), (100, 300) gives (10 + 2·100, 20 + 2·300) = (210, 620),
    // and (0.5, 0.25) gives (11, 20.5) with no rounding.
    for (const Case& entry : std::vector<Case>{
             {{0, 0}, {10, 20}}, {{100, 300}, {210, 620}}, {{512, 384}, {1034, 788}}, {{0.5, 0.25}, {11, 20.5}}}) {
        SCOPED_TRACE(entry.mapPoint.x);
        const Point at = map->getPositionFrom(entry.mapPoint, *map->getTileMap());
        EXPECT_NEAR(at.x, entry.screen.x, 1e-4);
        EXPECT_NEAR(at.y, entry.screen.y, 1e-4);
    }
}

// Opened by name for a learner still at the start of the story (the screen
// registry, --screen), the map draws its own row's world and next villain, not
// those of the learner's current scene, whose world has no map.
TEST_F(MapSceneTest, OpenedForALearnerElsewhereInTheStoryTheMapShowsItsOwnWorld)
{
    writeStandardMap();
    StudentScene::resetStoryProgress(kStudentId);
    auto map = showMap();
    ASSERT_NE(map->getTileMap(), nullptr);
    // Hypno being made shows that the map took its villain from its own row's act.
    EXPECT_NE(madeOf("Hypno"), nullptr);
}

TEST_F(MapSceneTest, TheHeroWalksTheStepsTheNextVillainAppearsAndTheScreenMovesOn)
{
    writeStandardMap();
    auto map = showMap();
    auto hero = madeOf("Dovu");
    auto hypno = madeOf("Hypno");
    auto treevil = madeOf("Treevil");
    ASSERT_TRUE(hero && hypno && treevil);

    // Map points (y down in the editor) become view points at twice the size.
    EXPECT_EQ(hero->node->getPosition(), (Point{40, 48}));
    EXPECT_EQ(hero->node->getZOrder(), MapScene::HeroZ);
    EXPECT_NEAR(hero->node->getBoundingBox().size.width, kViewWidth / 15.0, 1e-6);
    // Hypno's object at (400, 300) flips to 384 − 300 = 84 and doubles to (800, 168); it starts
    // transparent while Treevil is shown.
    EXPECT_EQ(hypno->node->getPosition(), (Point{800, 168}));
    EXPECT_DOUBLE_EQ(hypno->node->getOpacity(), 0.0);
    EXPECT_DOUBLE_EQ(treevil->node->getOpacity(), 1.0);
    EXPECT_EQ(treevil->node->getZOrder(), MapScene::RuveduzZ);
    EXPECT_EQ(hypno->node->getZOrder(), MapScene::RuveduzZ);

    // Timeline of this map: at 1.0 s the hero still stands at the origin; step3 is reached at 2.5
    // s (300, 360 → 600, 48) and step4 at 3.0 s (350, 350 → 700, 68); Hypno is faded in and taps
    // are taken at 3.5 s, and the row ends 3 s later, at 6.5 s.
    step(1.0);
    EXPECT_EQ(hero->node->getPosition(), (Point{40, 48}));
    step(1.5);
    EXPECT_EQ(hero->node->getPosition(), (Point{600, 48}));
    EXPECT_DOUBLE_EQ(hypno->node->getOpacity(), 0.0);
    step(0.5);
    EXPECT_EQ(hero->node->getPosition(), (Point{700, 68}));
    EXPECT_FALSE(map->isUserInteractionEnabled());
    step(0.5);
    EXPECT_DOUBLE_EQ(hypno->node->getOpacity(), 1.0);
    EXPECT_TRUE(map->isUserInteractionEnabled());
    // One frame short of 6.5 s and then one more frame pins the end to that exact frame.
    step(3.0 - kFrame);
    EXPECT_FALSE(ended());
    step(kFrame);
    EXPECT_TRUE(ended());
    EXPECT_EQ(nextScenesBuilt, 1);
}

TEST_F(MapSceneTest, ATapEndsTheScreenOnlyAfterTheWalk)
{
    struct Case {
        const char* label;
        double tapAt;
        int taps;
        double endsAt;
    };
    // A tap at 2.0 s, while the walk still runs, is ignored and the screen ends on its own at 6.5
    // s; a tap at 4.0 s ends it at once; two taps in one frame still build only one next screen.
    for (const Case& entry : std::vector<Case>{
             {"during the walk", 2.0, 1, 6.5}, {"after the walk", 4.0, 1, 4.0}, {"two in one frame", 4.0, 2, 4.0}}) {
        SCOPED_TRACE(entry.label);
        writeStandardMap();
        // Each case resets the row to not started and zeroes the count, since the previous case
        // completed it.
        StudentScene::updateStatusFor(kStudentId, kScenes[kMystery].name, RecordStatus::NOT_STARTED);
        nextScenesBuilt = 0;
        auto map = showMap();
        step(entry.tapAt);
        for (int i = 0; i < entry.taps; ++i) {
            tap(i + 1);
        }
        // A case whose end time equals its tap time expects the tap itself to end the row.
        if (entry.endsAt == entry.tapAt) {
            EXPECT_TRUE(ended());
        } else {
            EXPECT_FALSE(ended());
            step(entry.endsAt - entry.tapAt - kFrame);
            EXPECT_FALSE(ended());
            step(kFrame);
            EXPECT_TRUE(ended());
        }
        // One more second shows that no second next screen is built.
        step(1.0);
        EXPECT_EQ(nextScenesBuilt, 1);
    }
}

TEST_F(MapSceneTest, WithoutTheVillainsGroupTheHeroWaitsAtTheMapsCornerAndTheScreenEndsSooner)
{
    // Only Treevil's group: no Hypno is made and the hero stands at (0, 0); taps are taken from
    // 2.5 s instead of 3.5 s, and the row ends at 5.5 s instead of 6.5 s.
    writeMap({{"Treevil", {{"ruveduz", 40, 300, {}}}}});
    auto map = showMap();
    EXPECT_EQ(madeOf("Hypno"), nullptr);
    EXPECT_EQ(map->getNextRuveduz(), nullptr);
    EXPECT_NE(madeOf("Treevil"), nullptr);
    auto hero = madeOf("Dovu");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->node->getPosition(), (Point{0, 0}));
    step(2.5 - kFrame);
    EXPECT_FALSE(map->isUserInteractionEnabled());
    step(kFrame);
    EXPECT_TRUE(map->isUserInteractionEnabled());
    step(3.0 - kFrame);
    EXPECT_FALSE(ended());
    step(kFrame);
    EXPECT_TRUE(ended());
}

TEST_F(MapSceneTest, AFlippedMarkMirrorsTheHeroFromThatStepOn)
{
    // notOne puts isFlipped = 2 on the origin, which must not mirror; step2 and step4 carry 1.
    const std::map<std::string, std::string> flipped{{"isFlipped", "1"}};
    const std::map<std::string, std::string> notOne{{"isFlipped", "2"}};
    writeMap({{"Hypno",
               {{"origin", 20, 360, notOne},
                {"step1", 100, 360, {}},
                {"step2", 200, 360, flipped},
                {"step3", 300, 360, {}},
                {"step4", 350, 350, flipped}}}});
    showMap();
    auto hero = madeOf("Dovu");
    ASSERT_NE(hero, nullptr);
    // The hero reaches step1 at 1.5 s and step2 at 2.0 s, so mirroring starts at 2.0 s and holds
    // through the unmarked step3 to the end.
    const std::vector<std::pair<double, bool>> expected = {{1.0, false}, {1.5, false}, {2.0, true},
                                                           {2.5, true},  {3.0, true},  {5.0, true}};
    double now = 0.0;
    for (const auto& [time, mirrored] : expected) {
        SCOPED_TRACE(time);
        step(time - now);
        now = time;
        EXPECT_EQ(hero->node->isFlipX(), mirrored);
    }
}

TEST_F(MapSceneTest, TheVillainsStateAndMirrorComeFromItsObject)
{
    struct Case {
        const char* label;
        std::map<std::string, std::string> properties;
        int state;
        bool mirrored;
    };
    // Plain Hypno reaches the character with state −1 and no mirror; state 4 with isFlipped 1
    // gives state 4 mirrored; state 0 arrives as 0 and is not treated as absent.
    for (const Case& entry : std::vector<Case>{{"plain", {}, -1, false},
                                               {"in a state, mirrored", {{"state", "4"}, {"isFlipped", "1"}}, 4, true},
                                               {"state 0", {{"state", "0"}}, 0, false}}) {
        SCOPED_TRACE(entry.label);
        // Cleared so madeOf returns this case's Hypno, not the first case's.
        made.clear();
        writeStandardMap(entry.properties);
        showMap();
        auto hypno = madeOf("Hypno");
        ASSERT_NE(hypno, nullptr);
        EXPECT_EQ(hypno->state, entry.state);
        EXPECT_EQ(hypno->node->isFlipX(), entry.mirrored);
    }
}

TEST_F(MapSceneTest, LeavingReportsThePlayedLevelWithItsDuration)
{
    writeStandardMap();
    std::vector<NotificationObject> reports;
    // Each raised event is kept, and one without an object is kept as an empty object.
    NotificationCenter::defaultCenter().addObserver(kRaiseEventNotification, [&](const Notification& note) {
        reports.push_back(note.object.value_or(NotificationObject{}));
    });
    showMap();
    step(4.0);
    tap();
    // Applying the pending change lets the leaving run before the reports are read; the duration
    // is the 4 s spent on the map, written as "4".
    director().applyPendingSceneChange();
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports[0].at(kEventNameKey), kLevelPlayedEvent);
    EXPECT_EQ(reports[0].at(kNameProperty), kScenes[kMystery].name);
    EXPECT_EQ(reports[0].at(kDurationProperty), "4");
}

// A map of another shape than the view's: the villains and the hero are
// placed by the view's width and height, and the picture under them is laid
// the same way, so every map point lands on its own spot of the picture.
TEST_F(MapSceneTest, OnAViewOfAnotherShapeThePictureFollowsTheMapPoints)
{
    // A 512 × 256 tile, a different shape from the 512 × 384 tile of the other tests.
    constexpr int kWideWidth = 512;
    constexpr int kWideHeight = 256;
    writeWebp("Assets/image/quorvane/magic/map/tiles.webp", kWideWidth, kWideHeight);
    writeMap({{"Hypno", {{"ruveduz", 400, 60, {}}, {"origin", 20, 200, {}}, {"step1", 100, 200, {}}}}}, kWideWidth,
             kWideHeight);
    auto map = showMap();
    const auto& tiles = map->getTileMap();
    ASSERT_NE(tiles, nullptr);
    // Besides the corners, (400, 196) and (100, 56) are the ruveduz (400, 60) and step1 (100, 200)
    // objects flipped against the height of 256, the points the villain and the hero are placed
    // by.
    for (const Point& mapPoint : std::vector<Point>{{0, 0}, {kWideWidth, kWideHeight}, {400, 196}, {100, 56}}) {
        SCOPED_TRACE(mapPoint.x);
        const Point onPicture = tiles->convertToWorldSpace(mapPoint);
        const Point placed = map->getPositionFrom(mapPoint, *tiles);
        EXPECT_NEAR(onPicture.x, placed.x, 1e-3);
        EXPECT_NEAR(onPicture.y, placed.y, 1e-3);
    }
}

// The game's own map: every villain a map row leads to has its place, the
// hero's start and at least one hop.
TEST(MagicWorldMapTest, EveryMapRowsVillainHasItsGroup)
{
    // Reads the shipped bundle, not a test-written one: the TMX map and sceneList.json.
    const auto root = ScopedTestEnvironment::defaultBundleRoot();
    const auto map = TMXTiledMap::create((root / "Assets/image/quorvane/magic/map/map.tmx").string());
    ASSERT_NE(map, nullptr);
    ASSERT_FALSE(map->getLayers().empty());
    const auto list = json::parse(*FileLocations::readFile(root / "Assets/json/sceneList.json"));
    int mapRows = 0;
    // For each map row, the strategy with the same act names the villain; if several match, the
    // last one wins, and the map must hold a group of that name.
    for (std::size_t i = 0; i < list.get_array().size(); ++i) {
        const json::object& row = list.get_array().at(i).get_object();
        if (row.at("type").get_text() != MapScene::ClassName) {
            continue;
        }
        ++mapRows;
        const std::string act = row.at("act").get_text();
        SCOPED_TRACE(act);
        std::optional<std::string> villain;
        for (const auto& level : SceneStrategyResolver::getSharedInstance().strategies()) {
            if (level->act() == act) {
                villain = level->getRuveduzCharacter();
            }
        }
        ASSERT_TRUE(villain.has_value());
        const TMXObjectGroup* group = map->objectGroupNamed(*villain);
        ASSERT_NE(group, nullptr) << *villain;
        EXPECT_NE(group->objectNamed(MapScene::RuveduzObject), nullptr);
        EXPECT_NE(group->objectNamed(MapScene::OriginObject), nullptr);
        int steps = 0;
        for (const auto& object : group->getObjects()) {
            // rfind at position 0 is a starts-with test that counts the step objects; every object
            // must lie within the map's content size.
            steps += object.name.rfind(MapScene::StepObjectPrefix, 0) == 0 ? 1 : 0;
            EXPECT_GE(object.x, 0.0);
            EXPECT_LE(object.x, map->getContentSize().width);
            EXPECT_GE(object.y, 0.0);
            EXPECT_LE(object.y, map->getContentSize().height);
        }
        EXPECT_GE(steps, 1);
    }
    // The shipped scene list has six map rows; a change to that count fails here.
    EXPECT_EQ(mapRows, 6);
}

} // namespace
} // namespace quorvane
