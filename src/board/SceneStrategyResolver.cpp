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
constexpr const char* DefeatRuveduz = "You need only #candies# more candies to defeat #ruveduz1#";

SceneStrategy::Parameters defeatMessage(std::string text)
{
    return {{SceneStrategyResolver::DefeatTargetMessageKey, std::move(text)}};
}

SceneStrategy::Parameters defeatMessageWithPurpose(std::string text, std::string purpose)
{
    return {{SceneStrategyResolver::DefeatTargetMessageKey, std::move(text)},
            {SceneStrategyResolver::PurposeKey, std::move(purpose)}};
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
        level({Monster,
               "TikTok",
               7,
               180,
               false,
               "TikTok",
               {},
               {},
               "weapon_3",
               defeatMessage("Only #candies# more candies to defeat #ruveduz1#")}),
        level({Monster,
               "Zazorare",
               10,
               160,
               true,
               "Zazorare",
               {},
               "I will collect all candies before you could even think about it!",
               "weapon_3",
               defeatMessage("#candies# more candies to defeat #ruveduz1#, Keep going!")}),
        level({Monster,
               "Tentacly",
               12,
               140,
               true,
               "Tentacly",
               {},
               "Come close to me and I will sting you!",
               "weapon_1",
               defeatMessage(DefeatRuveduz)}),
        level({Monster,
               "Vododuz",
               15,
               120,
               true,
               "Vododuz",
               {},
               "I will cause the land to shake and you will forget what you were doing!",
               "weapon_3",
               defeatMessage(DefeatRuveduz)}),
        level({Monster,
               "SecretsRevealedMap",
               18,
               100,
               true,
               "DarkMagician",
               "DarkMagician",
               {},
               "weapon_3",
               defeatMessage(DefeatRuveduz)}),
        withBossMusic(level({Monster,
                             "SecretsRevealed",
                             18,
                             100,
                             true,
                             "TikTok",
                             "DarkMagician",
                             {},
                             "weapon_1",
                             defeatMessageWithPurpose("#candies# more candies to break the shield",
                                                      "instructions/ToBreakTheShield.aac")})),
        withBossMusic(level({Monster,
                             "Teleportation",
                             20,
                             100,
                             true,
                             "TikTok",
                             "DarkMagician",
                             {},
                             "weapon_3",
                             defeatMessageWithPurpose("#candies# more candies to go to the land of Sorcery",
                                                      "instructions/ToGoToLandOfSorcery.aac")})),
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
               defeatMessage(DefeatRuveduz)}),
        level({Magic, "Hypno", 25, 90, true, "Hypno", {}, {}, "weapon_3", defeatMessage(DefeatRuveduz)}),
        level({Magic,
               "DarkFly",
               30,
               90,
               true,
               "DarkFly",
               {},
               "I will fly around and distract you!",
               "weapon_2",
               defeatMessage(DefeatRuveduz)}),
        level({Magic,
               "Darkagon",
               30,
               90,
               true,
               "Darkagon",
               {},
               "Mmmm. Slimey!!",
               "weapon_3",
               defeatMessage(DefeatRuveduz)}),
        level({Magic,
               "Platos",
               35,
               90,
               true,
               "Platos",
               {},
               "I can warp time and space!",
               "weapon_2",
               defeatMessage(DefeatRuveduz)}),
        level({Magic,
               "DarkMagicianMap",
               40,
               90,
               true,
               "DarkMagician",
               "DarkMagician",
               {},
               "weapon_1",
               defeatMessage(DefeatRuveduz)}),
        withBossMusic(level({Magic,
                             "TheDarkMagician",
                             40,
                             90,
                             true,
                             "Platos",
                             "DarkMagician",
                             {},
                             "weapon_1",
                             defeatMessage("#candies# more candies to defeat the Dark Magician")})),
        level({Magic,
               "Unknown",
               100000,
               75,
               true,
               "Treevil",
               "DarkMagician",
               {},
               "weapon_2",
               defeatMessage("Collect as many candies as you can!")}),
    };
    fallback = level({Monster, "TikTok", 10, 180, false, "TikTok", {}, {}, "weapon_3", defeatMessage(DefeatRuveduz)});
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
