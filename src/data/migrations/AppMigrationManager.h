#pragma once
// Brings an older release's data up to the current one on every launch, once
// the store is open: fills a vital table found empty (from the seed, or from
// the learners' own rows and plays; the store is replaced by the seed only
// when no learner is there to lose), then runs each release's one-time step through a MigrationRunner,
// queued on the store's main-queue context and recorded once its work has
// run. Stateless; one shared instance, called by start-up.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/names/EventNames.h"
#include "data/names/ScreenNames.h"

namespace quorvane {

class GamePlaySkill;
class ManagedObjectContext;

class AppMigrationManager {
public:
    using Context = std::shared_ptr<ManagedObjectContext>;

    // The store refresh's analytics event: category, action and the labels
    // naming the table found empty.
    static constexpr const char* kRefreshCategory = kRefreshDbCategory;
    static constexpr const char* kRefreshAction = "AppLoad";
    static constexpr const char* kSceneLabel = "Scene";
    static constexpr const char* kSkillLabel = "Skill";
    static constexpr const char* kStudentSceneLabel = "StudentScene";
    static constexpr const char* kStudentSkillSummaryLabel = "StudentSkillSummary";

    // The six map scenes that release 2.32 added, all shown by "MapScene" in
    // the world "Magic".
    struct MapScene {
        std::int32_t entityId;
        const char* name;
        std::int32_t sequence;
        const char* act;
    };
    static constexpr const char* kMapSceneType = ScreenNames::MapScene;
    static constexpr const char* kMapSceneWorld = "Magic";
    static constexpr std::array<MapScene, 6> kMapScenes = {{
        {43, "DovuMovingFromExploringToTreevil", 215, "Treevil"},
        {44, "DovuMovingFromTreevilToHypno", 245, "Hypno"},
        {45, "DovuMovingFromHypnoToDarkFly", 275, "DarkFly"},
        {46, "DovuMovingFromDarkFlyToDarkagon", 305, "Darkagon"},
        {47, "DovuMovingFromDarkagonToPlatos", 335, "Platos"},
        {48, "DovuMovingFromPlatosToDarkMagician", 365, "DarkMagicianMap"},
    }};

    // The reference-data folders the steps read.
    static constexpr const char* kFolder2_53_1 = "2_53_1";
    static constexpr const char* kFolder2_53_3 = "2_53_3";
    static constexpr const char* kFolder2_53_11Update = "2_53_11_update";
    static constexpr const char* kFolder2_53_11Add = "2_53_11_add";
    static constexpr const char* kFolder5_2 = "5_2";

    // The division skill type that release 2.50.2 moved from sequence 20 to 30.
    static constexpr std::int32_t kMovedDivisionSequence = 20;
    static constexpr std::int32_t kMovedDivisionCorrectDivisor = 2;
    static constexpr std::int32_t kMovedDivisionMinNum1 = 6;
    static constexpr std::int32_t kMovedDivisionNewSequence = 30;

    // What step 10.3 hands to the shared configuration for a learner without
    // a first name or a grade code.
    static constexpr const char* kUnknown = "Unknown";

    static AppMigrationManager& defaultManager();
    // The start-up's call: defaultManager().migrate().
    static void migrateAtLaunch();

    // The refresh check, then the steps of the releases not yet run. Steps
    // that need the skill-progress rules stay due while none are installed.
    void migrate();
    // When Scene or SkillType has no rows: refills it from the seed while
    // learners exist, else refreshes the store (and stops). When learners
    // exist and StudentScene or StudentSkillSummary has none: makes them
    // again for every learner. Each empty table is reported with its label.
    // True when it refreshed.
    bool ensureReferenceDataIsPopulated();
    // Refreshes, with the action "AppLoad" and the label, when count is 0.
    bool refreshIfRequired(std::size_t count, const std::string& label);
    // Reports the refresh, ends the session and replaces the store by the
    // seed; only called when the store holds no learner.
    void actualRefreshDBWithAction(const std::string& action, const std::string& label);

    // The work of each step, in the context; each saves what it changed.
    // "2.32-3": the six map scenes and every learner's rows for them.
    void migrateTo2_32_3(const Context& context);
    // "2.33": removes the map scenes again unless exactly six rows carry
    // their names.
    void migrateTo2_33(const Context& context);
    // "2.50.2-1": moves one division skill type from sequence 20 to 30.
    void migrateTo2_50_2_1(const Context& context);
    // "2.53.1-1": domains, result types and subtypes, new topics, prompts,
    // skills and skill types; every topic and play re-linked.
    void migrateTo2_53_1_1(const Context& context);
    // "2.53.1-2": per learner, domain and result-type switches and the
    // summaries of the multiples, factors and primes skills.
    void migrateTo2_53_1_2(const Context& context);
    // "2.53.1-3": grades and the skills they teach.
    void migrateTo2_53_1_3(const Context& context);
    // "2.53.11": updated topics and skill types, the tens skills; per learner
    // their summaries and the grade's skills switched on.
    void migrateTo2_53_11(const Context& context);
    // "2.53.15": per learner, the tens skills' summaries where missing.
    void migrateTo2_53_15(const Context& context);
    // "2.53.17": merges duplicate play-skill rows, then recomputes measures.
    void migrateTo2_53_17(const Context& context);
    // "2.53.18": recomputes measures.
    void migrateTo2_53_18(const Context& context);
    // "5.2": the prompts that are still missing.
    void migrateTo5_2(const Context& context);
    // "10.3": the parent account, and the parent's address and learners handed
    // to the configuration shared with sibling apps.
    void addExistingUserAndStudentInGlobalDB(const Context& context);

    // The play-skill rows of plays that were not aborted, by play entityId
    // then skill-type entityId, in the default context.
    std::vector<std::shared_ptr<GamePlaySkill>> getValidGamePlaySkills();
    // Recomputes each row's accuracy (integer part, at most 100) and speed
    // and the learner's summary of its skill type; does not save.
    void updateAccuracyAndSpeed(const Context& context, const std::vector<std::shared_ptr<GamePlaySkill>>& rows);

private:
    AppMigrationManager() = default;

    struct Step;
    static const std::vector<Step>& steps();
    void runStep(const Step& step, const Context& context);
    // Every learner's skill summaries made again, their measures recomputed
    // from the plays when the rules are installed.
    void rebuildSkillSummaries(const Context& context);
};

} // namespace quorvane
