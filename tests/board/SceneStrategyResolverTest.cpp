// The level table: every level as the story plays it, the default level,
// finding a learner's level by act, the practice level, and the table as
// learner data sees it once the board is registered.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardRegistration.h"
#include "board/DefaultSceneStrategy.h"
#include "board/GameBoardDetail.h"
#include "board/SceneStrategyResolver.h"
#include "characters/CharacterFactory.h"
#include "characters/TestCharacter.h"
#include "data/model/RecordStatus.h"
#include "data/model/Scene.h"
#include "data/model/Student.h"
#include "data/model/StudentScene.h"
#include "data/services/LevelTable.h"
#include "shell/screens/ScreenRegistry.h"
#include "support/StoreTestFixture.h"

namespace quorvane {
namespace {

using Parameters = SceneStrategy::Parameters;

// Board music of the Monster rows other than SecretsRevealed and Teleportation, and of a practice
// level whose world is Monster.
constexpr const char* kMonsterMusic = "Assets/audio/music/background/new-bg-4.m4a";
constexpr const char* kMagicMusic = "Assets/audio/music/background/vintage-jazz.m4a";
constexpr const char* kBossMusic = "Assets/audio/music/background/Hagglepuss.m4a";
// The target as the coach says it, word for word with its voice pieces.
std::string target(const std::string& purpose)
{
    // For example, target("to defeat Hypno") gives "You need #candies# more candies to defeat
    // Hypno. Collect as many candies as you can!", with #candies# kept as it is.
    return "You need #candies# more candies " + purpose + ". Collect as many candies as you can!";
}

// One expected level. An empty optional means the level has no such thing, and whether `other` is
// set is also what hasOtherCharacter must report.
struct Row {
    const char* act;
    const char* world;
    int candies;
    int seconds;
    bool shown;
    std::optional<std::string> ruveduz;
    std::optional<std::string> other;
    std::optional<std::string> weapon;
    const char* music;
    std::optional<std::string> dialog;
    Parameters parameters;
};

// The order is checked index for index against the resolver's list, and other tests use fixed
// positions in it (4 SecretsRevealedMap, 5 SecretsRevealed, 15 TheDarkMagician), so a row cannot
// be moved on its own. The two travel rows have zero candies and seconds and no characters or
// parameters.
const std::vector<Row> kTable = {
    {"TikTok",
     "Monster",
     7,
     180,
     false,
     "TikTok",
     {},
     "weapon_3",
     kMonsterMusic,
     {},
     {{"#defeatTargetMessage#", target("to defeat TikTok")}}},
    {"Zazorare",
     "Monster",
     10,
     160,
     true,
     "Zazorare",
     {},
     "weapon_3",
     kMonsterMusic,
     "I will collect all candies before you could even think about it!",
     {{"#defeatTargetMessage#", target("to defeat Zazorare")}}},
    {"Tentacly",
     "Monster",
     12,
     140,
     true,
     "Tentacly",
     {},
     "weapon_1",
     kMonsterMusic,
     "Come close to me and I will sting you!",
     {{"#defeatTargetMessage#", target("to defeat Tentacly")}}},
    {"Vododuz",
     "Monster",
     15,
     120,
     true,
     "Vododuz",
     {},
     "weapon_3",
     kMonsterMusic,
     "I will cause the land to shake and you will forget what you were doing!",
     {{"#defeatTargetMessage#", target("to defeat Vododuz")}}},
    {"SecretsRevealedMap",
     "Monster",
     18,
     100,
     true,
     "DarkMagician",
     "DarkMagician",
     "weapon_3",
     kMonsterMusic,
     {},
     {{"#defeatTargetMessage#", target("to defeat the Dark Magician")}}},
    {"SecretsRevealed",
     "Monster",
     18,
     100,
     true,
     "TikTok",
     "DarkMagician",
     "weapon_1",
     kBossMusic,
     {},
     {{"#defeatTargetMessage#", target("to break the shield")}, {"##purpose##", "instructions/ToBreakTheShield.aac"}}},
    {"Teleportation",
     "Monster",
     20,
     100,
     true,
     "TikTok",
     "DarkMagician",
     "weapon_3",
     kBossMusic,
     {},
     {{"#defeatTargetMessage#", target("to go to the world of magic")},
      {"##purpose##", "instructions/ToGoToTheWorldOfMagic.aac"}}},
    {"MovingToNextPlanet", "Magic", 0, 0, false, {}, {}, {}, kMagicMusic, {}, {}},
    {"AStrangeWorld", "Magic", 0, 0, false, {}, {}, {}, kMagicMusic, {}, {}},
    {"Treevil",
     "Magic",
     20,
     90,
     true,
     "Treevil",
     {},
     "weapon_1",
     kMagicMusic,
     "I use the roots spell to push you back!",
     {{"#defeatTargetMessage#", target("to defeat Treevil")}}},
    {"Hypno",
     "Magic",
     25,
     90,
     true,
     "Hypno",
     {},
     "weapon_3",
     kMagicMusic,
     {},
     {{"#defeatTargetMessage#", target("to defeat Hypno")}}},
    {"DarkFly",
     "Magic",
     30,
     90,
     true,
     "DarkFly",
     {},
     "weapon_2",
     kMagicMusic,
     "I will fly around and distract you!",
     {{"#defeatTargetMessage#", target("to defeat DarkFly")}}},
    {"Darkagon",
     "Magic",
     30,
     90,
     true,
     "Darkagon",
     {},
     "weapon_3",
     kMagicMusic,
     "Mmmm. Slimey!!",
     {{"#defeatTargetMessage#", target("to defeat Darkagon")}}},
    {"Platos",
     "Magic",
     35,
     90,
     true,
     "Platos",
     {},
     "weapon_2",
     kMagicMusic,
     "I can warp time and space!",
     {{"#defeatTargetMessage#", target("to defeat Platos")}}},
    {"DarkMagicianMap",
     "Magic",
     40,
     90,
     true,
     "DarkMagician",
     "DarkMagician",
     "weapon_1",
     kMagicMusic,
     {},
     {{"#defeatTargetMessage#", target("to defeat the Dark Magician")}}},
    {"TheDarkMagician",
     "Magic",
     40,
     90,
     true,
     "Platos",
     "DarkMagician",
     "weapon_1",
     kBossMusic,
     {},
     {{"#defeatTargetMessage#", target("to defeat the Dark Magician")}}},
    {"Unknown",
     "Magic",
     100000,
     75,
     true,
     "Treevil",
     "DarkMagician",
     "weapon_2",
     kMagicMusic,
     {},
     {{"#defeatTargetMessage#", "Collect as many candies as you can!"}}},
};
// This matches the TikTok row except for 10 candies instead of 7. That difference is how the tests
// tell the default apart from the table's first level, since expectLevel never compares the act.
const Row kDefault = {"TikTok",
                      "Monster",
                      10,
                      180,
                      false,
                      "TikTok",
                      {},
                      "weapon_3",
                      kMonsterMusic,
                      {},
                      {{"#defeatTargetMessage#", target("to defeat TikTok")}}};

// This compares every stored getter. The act, the new-world flag and the other character's state
// follow from the act alone, so each caller checks those itself.
void expectLevel(const SceneStrategy& level, const Row& row)
{
    EXPECT_EQ(level.getWorld(), row.world);
    EXPECT_EQ(level.getTotalCandiesToCollect(), row.candies);
    EXPECT_EQ(level.getTimeInSeconds(), row.seconds);
    EXPECT_EQ(level.getIsRuveduzToBeShown(), row.shown);
    EXPECT_EQ(level.getRuveduzCharacter(), row.ruveduz);
    EXPECT_EQ(level.getOtherCharacterName(), row.other);
    EXPECT_EQ(level.hasOtherCharacter(), row.other.has_value());
    EXPECT_EQ(level.getWeapon(), row.weapon);
    EXPECT_EQ(level.getGameBackgroundMusic(), row.music);
    EXPECT_EQ(level.getRuveduzDialog(), row.dialog);
    EXPECT_EQ(level.getParameters(), row.parameters);
}

TEST(SceneStrategyResolverTest, TheTableHoldsEveryLevelInStoryOrder)
{
    const SceneStrategyResolver& resolver = SceneStrategyResolver::getSharedInstance();
    // The assert stops the test before the loop could index past the end of a shorter list.
    ASSERT_EQ(resolver.strategies().size(), kTable.size());
    for (std::size_t k = 0; k < kTable.size(); ++k) {
        SCOPED_TRACE(kTable[k].act);
        const auto& level = *resolver.strategies()[k];
        EXPECT_EQ(level.act(), kTable[k].act);
        expectLevel(level, kTable[k]);
        // MovingToNextPlanet is the one level in the table that unlocks a new world.
        EXPECT_EQ(level.getIsNewWorldUnlocked(), std::string(kTable[k].act) == "MovingToNextPlanet");
        // The state is 0 for SecretsRevealed and 1 for every other row, including rows that name
        // no other character.
        EXPECT_EQ(level.getOtherCharacterState(), std::string(kTable[k].act) == "SecretsRevealed" ? 0 : 1);
    }
    // This trace stays in force to the end of the test, so failures below are labelled as the
    // default level.
    SCOPED_TRACE("default");
    expectLevel(*resolver.defaultStrategy(), kDefault);
    EXPECT_FALSE(resolver.defaultStrategy()->getIsNewWorldUnlocked());
}

TEST(SceneStrategyResolverTest, TheOtherCharacterIsMadeInTheLevelsState)
{
    // Every class a level names stands in with a character that keeps its state.
    std::map<const Character*, int> states;
    // The registry is global. The classes must be added before getOtherCharacter is called, and
    // they are cleared at the end so later tests start empty.
    auto& factory = CharacterFactory::registry;
    for (const auto& level : SceneStrategyResolver::getSharedInstance().strategies()) {
        if (const auto name = level->getOtherCharacterName()) {
            // This is called once for each level that names a class, so the same name
            // (DarkMagician) is added several times. The second maker records the state it was
            // asked for, keyed by the new character's address.
            factory.add(*name,
                        {[] { return std::make_shared<TestCharacter>(); },
                         [&states](int state) {
                             auto character = std::make_shared<TestCharacter>();
                             states[character.get()] = state;
                             return character;
                         }});
        }
    }
    // This counts the levels that make a character, so the test cannot pass if no level has one.
    int levelsWithOne = 0;
    for (const auto& level : SceneStrategyResolver::getSharedInstance().strategies()) {
        SCOPED_TRACE(level->act().value_or("no act"));
        const auto other = level->getOtherCharacter();
        if (!level->hasOtherCharacter()) {
            EXPECT_EQ(other, nullptr);
            continue;
        }
        ++levelsWithOne;
        ASSERT_NE(other, nullptr);
        // This reads back the state recorded when the level built this character: 0 for
        // SecretsRevealed, 1 elsewhere.
        EXPECT_EQ(states[other.get()], level->act() == std::optional<std::string>("SecretsRevealed") ? 0 : 1);
        // A new character each time: the caller owns it.
        EXPECT_NE(level->getOtherCharacter(), other);
    }
    EXPECT_GT(levelsWithOne, 0);
    // With the classes gone, every level's request must come back null instead of failing.
    factory.clear();
    for (const auto& level : SceneStrategyResolver::getSharedInstance().strategies()) {
        EXPECT_EQ(level->getOtherCharacter(), nullptr) << "an unknown class gives no character";
    }
}

TEST(SceneStrategyResolverTest, TheWorldGivesArtMusicAndMapColour)
{
    const auto& levels = SceneStrategyResolver::getSharedInstance().strategies();
    // The first level is TikTok, in the Monster world.
    const DefaultSceneStrategy& monster = *levels.front();
    EXPECT_EQ(monster.getWorldPathPrefix(), "monster");
    EXPECT_EQ(monster.getGameBackground(), "Assets/image/quorvane/monster/backgrounds/game.png");
    EXPECT_EQ(monster.getStoryBackgroundMusic(), "Assets/audio/music/background/Stick_Man_Dance.m4a");
    EXPECT_EQ(monster.getDefaultBackgroundMusic(), "Assets/audio/music/happy/A_Proper_Afternoon.m4a");
    // Monster maps use white lettering; the Magic world's boss level below uses black.
    EXPECT_EQ(monster.getMapFontColor(), Color::white());

    // The boss level keeps its world's map music under its own board music.
    const DefaultSceneStrategy& boss = *levels[15];
    ASSERT_EQ(boss.act(), "TheDarkMagician");
    // The board music comes from kBossMusic, while the story and default music stay those of the
    // Magic world.
    EXPECT_EQ(boss.getGameBackgroundMusic(), "Assets/audio/music/background/Hagglepuss.m4a");
    EXPECT_EQ(boss.getStoryBackgroundMusic(), "Assets/audio/music/background/Nothing_Odd_In_Our_Town.m4a");
    EXPECT_EQ(boss.getDefaultBackgroundMusic(), "Assets/audio/music/background/Nothing_Odd_In_Our_Town.m4a");
    EXPECT_EQ(boss.getStoryBackground(), "Assets/image/quorvane/magic/backgrounds/story.png");
    EXPECT_EQ(boss.getWorldPathPrefix(), "magic");
    EXPECT_EQ(boss.getMapFontColor(), Color::black());
}

class SceneStrategyStoreTest : public StoreTestFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first, then the seed is built before the store opens on it.
        StoreTestFixture::SetUp();
        buildSeed();
        context = startStore();
    }

    void TearDown() override
    {
        // The last test installs the level table and registers screens in global slots. Both are
        // emptied here, before the store goes away, so nothing leaks into later tests.
        LevelTable::slot.install(nullptr);
        ScreenRegistry::registry.clear();
        StoreTestFixture::TearDown();
    }

    // A learner's row of a board scene of that act (none: a scene without an act).
    std::shared_ptr<StudentScene> rowOf(std::int32_t learner, std::optional<std::string> act, int sequence,
                                        const char* status = RecordStatus::NOT_STARTED)
    {
        // An existing learner is reused, so several calls with one learner id build up one
        // learner's rows.
        auto student = Student::findByEntityId(learner, context);
        if (!student) {
            student = Student::createManagedObjectInContext(context);
            student->setEntityId(learner);
        }
        auto scene = Scene::createManagedObjectInContext(context);
        // The counter gives the scene and its learner row the same fresh id and a unique name such
        // as "scene3".
        scene->setEntityId(++sceneIds);
        scene->setName("scene" + std::to_string(sceneIds));
        // The scene is marked as a board scene.
        scene->setType(StudentScene::kBoardSceneType);
        scene->setAct(std::move(act));
        scene->setSequence(sequence);
        auto row = StudentScene::createManagedObjectInContext(context);
        row->setEntityId(sceneIds);
        row->setScene(scene);
        row->setStudent(student);
        row->setStatus(std::string(status));
        // The save lets later fetches by the resolver or the level table see the new rows.
        EXPECT_TRUE(context->save());
        return row;
    }

    std::shared_ptr<ManagedObjectContext> context;
    int sceneIds = 0;
};

TEST_F(SceneStrategyStoreTest, AScenesLevelIsTheFirstWithItsWholeAct)
{
    const SceneStrategyResolver& resolver = SceneStrategyResolver::getSharedInstance();
    // SecretsRevealedMap resolves to index 4 and not to SecretsRevealed at index 5, although one
    // act name begins with the other.
    const auto map = resolver.findStrategyFor(rowOf(1, "SecretsRevealedMap", 10));
    EXPECT_EQ(map, resolver.strategies()[4]) << "acts are compared whole";
    EXPECT_EQ(resolver.findStrategyFor(rowOf(1, "SecretsRevealed", 20)), resolver.strategies()[5]);

    // There are three fallbacks: no row at all, an act missing from the table, and a scene with no
    // act.
    for (const auto& [name, row] : std::vector<std::pair<const char*, std::shared_ptr<StudentScene>>>{
             {"no scene", nullptr},
             {"unknown act", rowOf(1, "Epilogue", 30)},
             {"no act", rowOf(1, std::nullopt, 40)},
         }) {
        SCOPED_TRACE(name);
        const auto level = resolver.findStrategyFor(row);
        EXPECT_EQ(level, resolver.defaultStrategy());
        // These values (10 candies, 180 seconds, TikTok hidden) identify the default and not the
        // TikTok table row, which asks for 7 candies.
        EXPECT_EQ(level->getTotalCandiesToCollect(), 10);
        EXPECT_EQ(level->getTimeInSeconds(), 180);
        EXPECT_EQ(level->getRuveduzCharacter(), "TikTok");
        EXPECT_FALSE(level->getIsRuveduzToBeShown());
    }
}

TEST_F(SceneStrategyStoreTest, PracticeLevelsFollowTheLearnersCurrentLevel)
{
    const SceneStrategyResolver& resolver = SceneStrategyResolver::getSharedInstance();
    // Learner 2 has completed TikTok and not started Hypno, so its current act is Hypno. Learner
    // 3's one row is a travel level with no ruveduz.
    rowOf(2, "TikTok", 10, RecordStatus::COMPLETED);
    rowOf(2, "Hypno", 20);
    rowOf(3, "MovingToNextPlanet", 10);
    struct Case {
        const char* name;
        std::int32_t learner;
        const char* world;
        std::optional<std::string> ruveduz;
    };
    const std::vector<Case> cases = {
        {"no story scenes", 1, "Monster", "TikTok"},
        {"current act Hypno", 2, "Magic", "Hypno"},
        {"a level without a ruveduz", 3, "Magic", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Practice takes the world and the ruveduz from the learner's current level. Learner 1 has
        // no story rows here and gets the Monster world with TikTok.
        const auto practice = resolver.findStrategyForMode(GameBoardDetail::ModePractice, c.learner);
        EXPECT_EQ(practice->getWorld(), c.world);
        EXPECT_EQ(practice->getRuveduzCharacter(), c.ruveduz);
        // The ruveduz is shown even when the level has none to show.
        EXPECT_TRUE(practice->getIsRuveduzToBeShown());
        // The candy goal and the time are fixed for practice, whatever the current level asks for.
        EXPECT_EQ(practice->getTotalCandiesToCollect(), 100);
        EXPECT_EQ(practice->getTimeInSeconds(), 90);
        // The target message is present but empty.
        EXPECT_EQ(practice->getParameters(), (Parameters{{"#defeatTargetMessage#", ""}}));
        EXPECT_FALSE(practice->hasOtherCharacter());
        EXPECT_FALSE(practice->getRuveduzDialog());
        EXPECT_FALSE(practice->getWeapon());
        EXPECT_FALSE(practice->getIsNewWorldUnlocked());
        // The music follows the world, so learner 2 and learner 3 get the Magic music.
        EXPECT_EQ(practice->getGameBackgroundMusic(), std::string(c.world) == "Magic" ? kMagicMusic : kMonsterMusic);
        // A new level every time, never one of the table.
        EXPECT_NE(resolver.findStrategyForMode(GameBoardDetail::ModeTwoDevices, c.learner), practice);
        // The comparison is by pointer against every table entry.
        for (const auto& level : resolver.strategies()) {
            EXPECT_NE(practice, level);
        }
    }
}

TEST_F(SceneStrategyStoreTest, LearnerDataReadsTheTableOnceTheBoardIsRegistered)
{
    const auto hypno = rowOf(4, "Hypno", 10);
    const auto travel = rowOf(4, "AStrangeWorld", 20);
    // Emptying the slot first means any table read at 438 can only come from registerAll.
    LevelTable::slot.install(nullptr);
    BoardRegistration::registerAll();
    const auto table = LevelTable::slot.get();
    ASSERT_TRUE(table);
    const LevelTable::Level level = table->findStrategyFor(*hypno);
    EXPECT_EQ(level.ruveduzCharacter, "Hypno");
    // The 25 candies are Hypno's entry in kTable.
    EXPECT_EQ(level.totalCandiesToCollect, 25);
    // AStrangeWorld has no ruveduz, so its level gives none.
    EXPECT_FALSE(table->findStrategyFor(*travel).ruveduzCharacter);
    // The travel scene adds no name, leaving only Hypno.
    EXPECT_EQ(StudentScene::getRuveduzNamesFrom({hypno, travel}), std::vector<std::string>{"Hypno"});
    // registerAll also registers screens, which is why TearDown clears the screen registry.
    EXPECT_TRUE(ScreenRegistry::registry.contains("CounterDemo"));
}

} // namespace
} // namespace quorvane
