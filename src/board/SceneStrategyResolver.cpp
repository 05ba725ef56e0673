#include "board/SceneStrategyResolver.h"

#include <optional>
#include <string>
#include <utility>

#include "data/model/StudentScene.h"
#include "equations/FullAppStrategy.h"

namespace quorvane {

namespace {
constexpr const char* Monster = DefaultSceneStrategy::WorldMonster;
constexpr const char* Magic = DefaultSceneStrategy::WorldMagic;
constexpr const char* BossMusic = "Hagglepuss.m4a";
// The coach shows the target in a bubble and speaks it from voice pieces in
// this order: "You need", the number, "more candies", the purpose (the
// level's own, else "to defeat" and the villain's name), "Collect as many
// candies as you can!". The text says the same words, so what the child
// reads is what the child hears.
constexpr const char* TargetOpening = "You need #candies# more candies ";
constexpr const char* TargetClosing = ". Collect as many candies as you can!";

SceneStrategy::Parameters defeatMessage(const std::string& purpose)
{
    return {{SceneStrategyResolver::DefeatTargetMessageKey, TargetOpening + purpose + TargetClosing}};
}

SceneStrategy::Parameters defeatMessageWithPurpose(const std::string& purpose, std::string purposeVoice)
{
    return {{SceneStrategyResolver::DefeatTargetMessageKey, TargetOpening + purpose + TargetClosing},
            {SceneStrategyResolver::PurposeKey, std::move(purposeVoice)}};
}

// The level of the last act names no target: only the closing is spoken.
SceneStrategy::Parameters endlessMessage()
{
    return {{SceneStrategyResolver::DefeatTargetMessageKey, "Collect as many candies as you can!"}};
}

std::shared_ptr<DefaultSceneStrategy> level(DefaultSceneStrategy::Definition definition)
{
    return std::make_shared<DefaultSceneStrategy>(std::move(definition));
}

std::shared_ptr<DefaultSceneStrategy> withBossMusic(std::shared_ptr<DefaultSceneStrategy> made)
{
    made->setGameBackgroundMusicName(BossMusic);
    return made;
}

std::shared_ptr<DefaultSceneStrategy> unlockingNewWorld(std::shared_ptr<DefaultSceneStrategy> made)
{
    made->setIsNewWorldUnlocked(true);
    return made;
}
} // namespace

SceneStrategyResolver& SceneStrategyResolver::getSharedInstance()
{
    static SceneStrategyResolver resolver;
    return resolver;
}

// The story's levels in story order. Fields left out are absent: no dialog,
// no other character, and for the two travel scenes no ruveduz, weapon or
// tip parameters.
SceneStrategyResolver::SceneStrategyResolver()
{
    levels = {
        level({Monster, "TikTok", 7, 180, false, "TikTok", {}, {}, "weapon_3", defeatMessage("to defeat TikTok")}),
        level({Monster,
               "Zazorare",
               10,
               160,
               true,
               "Zazorare",
               {},
               "I will collect all candies before you could even think about it!",
               "weapon_3",
               defeatMessage("to defeat Zazorare")}),
        level({Monster,
               "Tentacly",
               12,
               140,
               true,
               "Tentacly",
               {},
               "Come close to me and I will sting you!",
               "weapon_1",
               defeatMessage("to defeat Tentacly")}),
        level({Monster,
               "Vododuz",
               15,
               120,
               true,
               "Vododuz",
               {},
               "I will cause the land to shake and you will forget what you were doing!",
               "weapon_3",
               defeatMessage("to defeat Vododuz")}),
        level({Monster,
               "SecretsRevealedMap",
               18,
               100,
               true,
               "DarkMagician",
               "DarkMagician",
               {},
               "weapon_3",
               defeatMessage("to defeat the Dark Magician")}),
        withBossMusic(level({Monster,
                             "SecretsRevealed",
                             18,
                             100,
                             true,
                             "TikTok",
                             "DarkMagician",
                             {},
                             "weapon_1",
                             defeatMessageWithPurpose("to break the shield", "instructions/ToBreakTheShield.aac")})),
        withBossMusic(
            level({Monster,
                   "Teleportation",
                   20,
                   100,
                   true,
                   "TikTok",
                   "DarkMagician",
                   {},
                   "weapon_3",
                   defeatMessageWithPurpose("to go to the world of magic", "instructions/ToGoToTheWorldOfMagic.aac")})),
        unlockingNewWorld(level({Magic, "MovingToNextPlanet", 0, 0, false, {}, {}, {}, {}, {}})),
        level({Magic, "AStrangeWorld", 0, 0, false, {}, {}, {}, {}, {}}),
        level({Magic,
               "Treevil",
               20,
               90,
               true,
               "Treevil",
               {},
               "I use the roots spell to push you back!",
               "weapon_1",
               defeatMessage("to defeat Treevil")}),
        level({Magic, "Hypno", 25, 90, true, "Hypno", {}, {}, "weapon_3", defeatMessage("to defeat Hypno")}),
        level({Magic,
               "DarkFly",
               30,
               90,
               true,
               "DarkFly",
               {},
               "I will fly around and distract you!",
               "weapon_2",
               defeatMessage("to defeat DarkFly")}),
        level({Magic,
               "Darkagon",
               30,
               90,
               true,
               "Darkagon",
               {},
               "Mmmm. Slimey!!",
               "weapon_3",
               defeatMessage("to defeat Darkagon")}),
        level({Magic,
               "Platos",
               35,
               90,
               true,
               "Platos",
               {},
               "I can warp time and space!",
               "weapon_2",
               defeatMessage("to defeat Platos")}),
        level({Magic,
               "DarkMagicianMap",
               40,
               90,
               true,
               "DarkMagician",
               "DarkMagician",
               {},
               "weapon_1",
               defeatMessage("to defeat the Dark Magician")}),
        withBossMusic(level({Magic,
                             "TheDarkMagician",
                             40,
                             90,
                             true,
                             "Platos",
                             "DarkMagician",
                             {},
                             "weapon_1",
                             defeatMessage("to defeat the Dark Magician")})),
        level({Magic, "Unknown", 100000, 75, true, "Treevil", "DarkMagician", {}, "weapon_2", endlessMessage()}),
    };
    fallback =
        level({Monster, "TikTok", 10, 180, false, "TikTok", {}, {}, "weapon_3", defeatMessage("to defeat TikTok")});
}

std::shared_ptr<const SceneStrategy> SceneStrategyResolver::findStrategyFor(const StudentScene* studentScene) const
{
    if (studentScene) {
        for (const auto& candidate : levels) {
            if (candidate->isValidFor(*studentScene)) {
                return candidate;
            }
        }
    }
    return fallback;
}

std::shared_ptr<const SceneStrategy> SceneStrategyResolver::findStrategyForMode(std::int32_t,
                                                                                std::int32_t studentId) const
{
    const auto current = findStrategyFor(FullAppStrategy().getCurrentSceneFor(studentId));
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
