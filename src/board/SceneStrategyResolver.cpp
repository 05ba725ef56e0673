/*
 * Builds the level table once: each story row becomes a DefaultSceneStrategy in story order, and
 * one more row becomes the default level. A null text field becomes none, and a row's purpose
 * becomes the coach's target message in the level's tip parameters. findStrategyFor scans the
 * story levels in order and falls back to the default level. findStrategyForMode makes a fresh
 * practice level on each call from whichever level the learner is on now. Levels are changed only
 * while they are made, before they are stored as const.
 */
#include "board/SceneStrategyResolver.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "data/model/StudentScene.h"
#include "equations/FullAppStrategy.h"

namespace quorvane {

namespace {
constexpr const char* Monster = DefaultSceneStrategy::WorldMonster;
constexpr const char* Magic = DefaultSceneStrategy::WorldMagic;
// Replaces the game music of the three rows marked bossMusic.
constexpr const char* BossMusic = "Hagglepuss.m4a";
// The coach shows the target in a bubble and speaks it from voice pieces in
// this order: "You need", the number, "more candies", the purpose (the
// level's own, else "to defeat" and the villain's name), "Collect as many
// candies as you can!". The text says the same words, so what the child
// reads is what the child hears.
constexpr const char* TargetOpening = "You need #candies# more candies ";
constexpr const char* TargetClosing = ". Collect as many candies as you can!";
// The whole message of the endless last level, which names no target.
constexpr const char* EndlessTarget = "Collect as many candies as you can!";

// One row of the level table. A field left out is absent: no dialog, no
// other character, and for the two travel scenes no ruveduz, weapon or
// target.
struct LevelRow {
    // Passed to the definition as it stands, while the text fields below go through textOrNone.
    const char* world = nullptr;
    const char* act = nullptr;
    // Stays 0, like seconds, in the two travel rows.
    std::int32_t candies = 0;
    std::int32_t seconds = 0;
    // False in the first row, the two travel rows and the default level, though the first row and
    // the default level still name a ruveduz.
    bool ruveduzShown = false;
    const char* ruveduz = nullptr;
    const char* other = nullptr;
    const char* dialog = nullptr;
    const char* weapon = nullptr;
    // What the candies are for, as the coach's target message says it.
    const char* purpose = nullptr;
    // The spoken purpose, for the levels whose purpose is not a villain to
    // defeat (the coach has no "to defeat" piece for them).
    const char* purposeVoice = nullptr;
    // The level of the last act names no target: only the closing is spoken.
    bool endless = false;
    bool bossMusic = false;
    // Set only in the MovingToNextPlanet row.
    bool unlocksNewWorld = false;
};

// The story's levels in story order.
constexpr std::array<LevelRow, 17> StoryLevels{{
    {.world = Monster,
     .act = "TikTok",
     .candies = 7,
     .seconds = 180,
     .ruveduz = "TikTok",
     .weapon = "weapon_3",
     .purpose = "to defeat TikTok"},
    {.world = Monster,
     .act = "Zazorare",
     .candies = 10,
     .seconds = 160,
     .ruveduzShown = true,
     .ruveduz = "Zazorare",
     .dialog = "I will collect all candies before you could even think about it!",
     .weapon = "weapon_3",
     .purpose = "to defeat Zazorare"},
    {.world = Monster,
     .act = "Tentacly",
     .candies = 12,
     .seconds = 140,
     .ruveduzShown = true,
     .ruveduz = "Tentacly",
     .dialog = "Come close to me and I will sting you!",
     .weapon = "weapon_1",
     .purpose = "to defeat Tentacly"},
    {.world = Monster,
     .act = "Vododuz",
     .candies = 15,
     .seconds = 120,
     .ruveduzShown = true,
     .ruveduz = "Vododuz",
     .dialog = "I will cause the land to shake and you will forget what you were doing!",
     .weapon = "weapon_3",
     .purpose = "to defeat Vododuz"},
    {.world = Monster,
     .act = "SecretsRevealedMap",
     .candies = 18,
     .seconds = 100,
     .ruveduzShown = true,
     .ruveduz = "DarkMagician",
     .other = "DarkMagician",
     .weapon = "weapon_3",
     .purpose = "to defeat the Dark Magician"},
    {.world = Monster,
     .act = "SecretsRevealed",
     .candies = 18,
     .seconds = 100,
     .ruveduzShown = true,
     .ruveduz = "TikTok",
     .other = "DarkMagician",
     .weapon = "weapon_1",
     .purpose = "to break the shield",
     .purposeVoice = "instructions/ToBreakTheShield.aac",
     .bossMusic = true},
    {.world = Monster,
     .act = "Teleportation",
     .candies = 20,
     .seconds = 100,
     .ruveduzShown = true,
     .ruveduz = "TikTok",
     .other = "DarkMagician",
     .weapon = "weapon_3",
     .purpose = "to go to the world of magic",
     .purposeVoice = "instructions/ToGoToTheWorldOfMagic.aac",
     .bossMusic = true},
    {.world = Magic, .act = "MovingToNextPlanet", .unlocksNewWorld = true},
    {.world = Magic, .act = "AStrangeWorld"},
    {.world = Magic,
     .act = "Treevil",
     .candies = 20,
     .seconds = 90,
     .ruveduzShown = true,
     .ruveduz = "Treevil",
     .dialog = "I use the roots spell to push you back!",
     .weapon = "weapon_1",
     .purpose = "to defeat Treevil"},
    {.world = Magic,
     .act = "Hypno",
     .candies = 25,
     .seconds = 90,
     .ruveduzShown = true,
     .ruveduz = "Hypno",
     .weapon = "weapon_3",
     .purpose = "to defeat Hypno"},
    {.world = Magic,
     .act = "DarkFly",
     .candies = 30,
     .seconds = 90,
     .ruveduzShown = true,
     .ruveduz = "DarkFly",
     .dialog = "I will fly around and distract you!",
     .weapon = "weapon_2",
     .purpose = "to defeat DarkFly"},
    {.world = Magic,
     .act = "Darkagon",
     .candies = 30,
     .seconds = 90,
     .ruveduzShown = true,
     .ruveduz = "Darkagon",
     .dialog = "Mmmm. Slimey!!",
     .weapon = "weapon_3",
     .purpose = "to defeat Darkagon"},
    {.world = Magic,
     .act = "Platos",
     .candies = 35,
     .seconds = 90,
     .ruveduzShown = true,
     .ruveduz = "Platos",
     .dialog = "I can warp time and space!",
     .weapon = "weapon_2",
     .purpose = "to defeat Platos"},
    {.world = Magic,
     .act = "DarkMagicianMap",
     .candies = 40,
     .seconds = 90,
     .ruveduzShown = true,
     .ruveduz = "DarkMagician",
     .other = "DarkMagician",
     .weapon = "weapon_1",
     .purpose = "to defeat the Dark Magician"},
    {.world = Magic,
     .act = "TheDarkMagician",
     .candies = 40,
     .seconds = 90,
     .ruveduzShown = true,
     .ruveduz = "Platos",
     .other = "DarkMagician",
     .weapon = "weapon_1",
     .purpose = "to defeat the Dark Magician",
     .bossMusic = true},
    {.world = Magic,
     .act = "Unknown",
     .candies = 100000,
     .seconds = 75,
     .ruveduzShown = true,
     .ruveduz = "Treevil",
     .other = "DarkMagician",
     .weapon = "weapon_2",
     .endless = true},
}};

// The level of a scene that no row names.
constexpr LevelRow DefaultLevel{.world = Monster,
                                .act = "TikTok",
                                .candies = 10,
                                .seconds = 180,
                                .ruveduz = "TikTok",
                                .weapon = "weapon_3",
                                .purpose = "to defeat TikTok"};

// Copies the text, or gives none for a null field, so a left-out field reads as absent through
// SceneStrategy.
std::optional<std::string> textOrNone(const char* text)
{
    return text ? std::optional<std::string>(text) : std::nullopt;
}

// Builds a row's tip parameters. For the first row the message is "You need #candies# more candies
// to defeat TikTok. Collect as many candies as you can!"; the endless row gets only the closing
// words; the two travel rows get no entries at all.
SceneStrategy::Parameters targetOf(const LevelRow& row)
{
    SceneStrategy::Parameters parameters;
    // An endless row gets the fixed closing whatever else it sets.
    if (row.endless) {
        parameters[SceneStrategyResolver::DefeatTargetMessageKey] = EndlessTarget;
    } else if (row.purpose) {
        parameters[SceneStrategyResolver::DefeatTargetMessageKey] =
            std::string(TargetOpening) + row.purpose + TargetClosing;
    }
    // Only SecretsRevealed and Teleportation carry a spoken purpose; the other rows leave the key
    // out.
    if (row.purposeVoice) {
        parameters[SceneStrategyResolver::PurposeKey] = row.purposeVoice;
    }
    return parameters;
}

std::shared_ptr<DefaultSceneStrategy> level(DefaultSceneStrategy::Definition definition)
{
    return std::make_shared<DefaultSceneStrategy>(std::move(definition));
}

// Fields go into the definition by position: world, act, candies, seconds, shown flag, ruveduz,
// other character, dialog, weapon, parameters, so this list must follow that order.
std::shared_ptr<DefaultSceneStrategy> levelOf(const LevelRow& row)
{
    auto made =
        level({row.world, textOrNone(row.act), row.candies, row.seconds, row.ruveduzShown, textOrNone(row.ruveduz),
               textOrNone(row.other), textOrNone(row.dialog), textOrNone(row.weapon), targetOf(row)});
    // Music and the unlock flag are set here, on the still mutable level, because the table stores
    // levels as const.
    if (row.bossMusic) {
        made->setGameBackgroundMusicName(BossMusic);
    }
    if (row.unlocksNewWorld) {
        made->setIsNewWorldUnlocked(true);
    }
    return made;
}
} // namespace

// Built on first call and kept for the program's life.
SceneStrategyResolver& SceneStrategyResolver::getSharedInstance()
{
    static SceneStrategyResolver resolver;
    return resolver;
}

SceneStrategyResolver::SceneStrategyResolver()
{
    // Filled in array order, which the first-match scan in findStrategyFor follows.
    levels.reserve(StoryLevels.size());
    for (const LevelRow& row : StoryLevels) {
        levels.push_back(levelOf(row));
    }
    // Kept outside the scanned list, so it is reached only when no story level matches, even
    // though it shares the first row's act.
    fallback = levelOf(DefaultLevel);
}

std::shared_ptr<const SceneStrategy> SceneStrategyResolver::findStrategyFor(const StudentScene* studentScene) const
{
    // A null scene skips the scan and gets the default level.
    if (studentScene) {
        for (const auto& candidate : levels) {
            // The first level that accepts the scene is returned, sharing the stored object.
            if (candidate->isValidFor(*studentScene)) {
                return candidate;
            }
        }
    }
    return fallback;
}

// Each call makes a new level object and nothing is cached. The learner's current scene is
// resolved first, so a learner with no current scene plays in the default level's world against
// TikTok.
std::shared_ptr<const SceneStrategy> SceneStrategyResolver::findStrategyForMode(std::int32_t,
                                                                                std::int32_t studentId) const
{
    const auto current = findStrategyFor(FullAppStrategy().getCurrentSceneFor(studentId));
    // For a learner on the Hypno level this gives the magic world, no act, 100 candies in 90
    // seconds, Hypno shown as the ruveduz, no other character, dialog or weapon, and an empty
    // target message. A learner on a travel scene gets no ruveduz.
    return level({current->getWorld(),
                  std::nullopt,
                  PracticeCandiesToCollect,
                  PracticeTimeInSeconds,
                  true,
                  current->getRuveduzCharacter(),
                  {},
                  {},
                  {},
                  {{DefeatTargetMessageKey, ""}}});
}

} // namespace quorvane
