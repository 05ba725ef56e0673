// Checks the authored curriculum and story (bundle/Assets/json) through the
// seed store built from them: what the program looks up exists, every board
// can be filled, and the story matches the level table and the map scenes
// that older installations received by migration.
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/model/Domain.h"
#include "data/model/Grade.h"
#include "data/model/ResultSubType.h"
#include "data/model/ResultType.h"
#include "data/model/Scene.h"
#include "data/model/Skill.h"
#include "data/model/SkillType.h"
#include "data/model/SkillTypeAdditionWithMultipleOf.h"
#include "data/model/SkillTypeDivision.h"
#include "data/model/SkillTypeFactor.h"
#include "data/model/SkillTypeMultiplication.h"
#include "data/model/SkillTypeSubtractionByMultipleOf.h"
#include "data/model/Topic.h"
#include "data/model/TopicResultSubType.h"
#include "data/reference/SeedStoreBuilder.h"
#include "platform/foundation/FileLocations.h"
#include "platform/store/KeyPath.h"
#include "platform/store/PersistentStore.h"
#include "support/StoreTestFixture.h"

namespace quorvane {
namespace {

// Bundle root taken from QUORVANE_TEST_BUNDLE, defined at build time.
const std::filesystem::path kBundle = QUORVANE_TEST_BUNDLE;

// The answer forms (subTypeEnumValue) each kind's generators serve.
const std::map<std::string, std::set<int>> kServedForms = {
    {"SkillTypeAddition", {1, 2, 3, 4, 5, 6}},
    {"SkillTypeSubtraction", {1, 2, 3, 4, 5, 6}},
    {"SkillTypeAdditionWithMultipleOf", {1, 2, 3, 4, 5, 6}},
    {"SkillTypeSubtractionByMultipleOf", {1, 2, 3, 4, 5, 6}},
    {"SkillTypeMultiplication", {1, 2, 3, 4, 5, 6}},
    {"SkillTypeDivision", {1, 2, 3, 4, 5, 6}},
    {"SkillTypeMultiple", {1}},
    {"SkillTypeFactor", {1}},
    {"SkillTypePrime", {1, 2}},
};

// The prefixes the wrong-answer messages know.
const std::vector<std::string> kPromptPrefixes = {
    "Equal To",     "Not Equal To", "Less Than",         "Greater Than",
    "Multiples Of", "Factors Of",   "Select All Primes", "Select All Composite",
};

// The board's level table: act, world and candy target.
struct Level {
    // Matched against each scene's act.
    const char* act;
    const char* world;
    // Candies a board must collect. 0 marks a level without a board target.
    int candies;
};
// Each act appears once, since the board test keys the table by act.
const std::vector<Level> kLevels = {
    {"TikTok", "Monster", 7},
    {"Zazorare", "Monster", 10},
    {"Tentacly", "Monster", 12},
    {"Vododuz", "Monster", 15},
    {"SecretsRevealedMap", "Monster", 18},
    {"SecretsRevealed", "Monster", 18},
    {"Teleportation", "Monster", 20},
    {"MovingToNextPlanet", "Magic", 0},
    {"AStrangeWorld", "Magic", 0},
    {"Treevil", "Magic", 20},
    {"Hypno", "Magic", 25},
    {"DarkFly", "Magic", 30},
    {"Darkagon", "Magic", 30},
    {"Platos", "Magic", 35},
    {"DarkMagicianMap", "Magic", 40},
    {"TheDarkMagician", "Magic", 40},
    {"Unknown", "Magic", 100000},
};

// The cut-scenes and the world menu in story order.
const std::vector<std::string> kStoryWalk = {
    "DextraCaptureScene",
    "DovuEncountersTikTokScene",
    "DovuDefeatingTikTokScene",
    "DovuEncountersZazorareScene",
    "DovuDefeatingZazorareScene",
    "DovuEncountersTentaclyScene",
    "DovuDefeatingTentaclyScene",
    "DovuEncountersVododuzScene",
    "DovuDefeatingVododuzScene",
    "MagiciansLairScene",
    "ShieldBrokenScene",
    "MerlinTeleportsDovuScene",
    "ShowWorldsToChooseScene",
    "DovuExploresWorldOfMagicScene",
    "DovuEncountersTreevilScene",
    "DovuDefeatingTreevilScene",
    "DovuEncountersHypnoScene",
    "DovuDefeatingHypnoScene",
    "DovuEncountersDarkFlyScene",
    "DovuDefeatingDarkFlyScene",
    "DovuEncountersDarkagonScene",
    "DovuDefeatingDarkagonScene",
    "DovuEncountersPlatosScene",
    "DovuDefeatingPlatosScene",
    "DovuEncountersDarkMagicianScene",
    "DovuSavesDextraScene",
};

// Puts each entry on its own indented line for failure messages. An empty list gives "".
std::string describeAll(const std::vector<std::string>& lines)
{
    std::ostringstream text;
    for (const auto& line : lines) {
        text << "\n  " << line;
    }
    return text.str();
}

// Counts the divisors of n: n itself plus every i from 1 to n / 2 that divides it. So 12 gives 6
// (1, 2, 3, 4, 6, 12) and a prime gives 2. Values of 1 or less count as 1.
int factorCount(int n)
{
    if (n <= 1) {
        return 1;
    }
    int count = 1;
    for (int i = 1; i <= n / 2; ++i) {
        count += n % i == 0 ? 1 : 0;
    }
    return count;
}

// Every test builds a fresh seed store from the bundle's files into seedPath and opens it.
class SeedDataTest : public StoreTestFixture {
protected:
    void SetUp() override
    {
        StoreTestFixture::SetUp();
        std::vector<std::string> problems;
        // A failed build prints every problem it found. Because the failure is fatal in SetUp, the
        // test body is skipped.
        ASSERT_TRUE(SeedStoreBuilder::build(kBundle, seedPath(), &problems)) << describeAll(problems);
        context = startStore();
    }

    std::shared_ptr<ManagedObjectContext> context;
};

TEST_F(SeedDataTest, TheBuildShipsTheSeedStore)
{
    // The store shipped inside the bundle, separate from the one built in SetUp.
    const auto shipped = kBundle / "Assets" / "db" / "quorvane-model.sqlite";
    ASSERT_TRUE(std::filesystem::exists(shipped));
    std::string error;
    // The store's metadata must read back without an error.
    EXPECT_TRUE(PersistentStore::metadataForStoreAt(shipped, &error)) << error;
    // A leftover SQLite write-ahead file would mean the shipped file alone does not hold every
    // write.
    EXPECT_FALSE(std::filesystem::exists(kBundle / "Assets" / "db" / "quorvane-model.sqlite-wal"));
}

TEST_F(SeedDataTest, CodesTheProgramReliesOnExist)
{
    // Codes the program looks up by name; each must be found.
    EXPECT_TRUE(Domain::fetchUniqueWithPredicate(key(Domain::Attributes::code) == "ARITHMETIC"));
    EXPECT_TRUE(ResultType::fetchUniqueWithPredicate(key(ResultType::Attributes::code) == "EQ"));
    EXPECT_TRUE(ResultSubType::fetchUniqueWithPredicate(key(ResultSubType::Attributes::code) == "EQLT"));
    for (const char* code : {"ADD_100_10", "SUB_100_10", "MULTI_100", "FACT_100", "PRIM_100"}) {
        EXPECT_TRUE(Skill::fetchUniqueWithPredicate(key(Skill::Attributes::code) == code)) << code;
    }
    // The grade selector shows the grades 1 to 5 by id; a learner shared
    // without a grade gets "KG".
    for (int id = 1; id <= 5; ++id) {
        auto grade = Grade::findByEntityId(id);
        ASSERT_TRUE(grade) << id;
        EXPECT_EQ(grade->name(), "Grade " + std::to_string(id));
    }
    EXPECT_TRUE(Grade::fetchUniqueWithPredicate(key(Grade::Attributes::code) == "KG"));

    // Collects every subtype's form. An absent value counts as 0 and would break the comparison
    // with 1 to 6.
    std::set<int> forms;
    for (const auto& subType : ResultSubType::findAll()) {
        forms.insert(subType->subTypeEnumValue().value_or(0));
        // Every subtype needs a result type.
        EXPECT_TRUE(subType->resultType()) << subType->code().value_or("?");
    }
    EXPECT_EQ(forms, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(SeedDataTest, EveryTopicWithSkillsHasPromptsItsGeneratorsServe)
{
    // Faults are gathered rather than asserted one by one, so a single run reports every broken
    // topic.
    std::vector<std::string> faults;
    std::set<std::string> prefixesUsed;
    for (const auto& topic : Topic::findAll()) {
        const std::string code = topic->code().value_or("?");
        EXPECT_TRUE(topic->domain()) << code;
        const auto skills = topic->skills();
        // Prompts are matched through the topic's entity id.
        const auto prompts = TopicResultSubType::fetchWithPredicate(
            key(TopicResultSubType::Relationships::topic, Topic::kEntityIdAttribute) == topic->entityId(), 0);
        if (!skills.empty() && prompts.empty()) {
            faults.push_back(code + " has skills but no prompt");
        }
        for (const auto& prompt : prompts) {
            const std::string prefix = prompt->promptPrefix().value_or("");
            prefixesUsed.insert(prefix);
            if (std::find(kPromptPrefixes.begin(), kPromptPrefixes.end(), prefix) == kPromptPrefixes.end()) {
                faults.push_back(code + ": no wrong-answer message for \"" + prefix + "\"");
            }
            // A prompt without a subtype gets form 0, which no kind serves, so it is reported once
            // for each skill type of the topic.
            const int form = prompt->resultSubType() ? prompt->resultSubType()->subTypeEnumValue().value_or(0) : 0;
            for (const auto& skill : skills) {
                for (const auto& skillType : SkillType::fetchWithPredicate(
                         key(SkillType::Relationships::skill, Skill::kEntityIdAttribute) == skill->entityId(), 0)) {
                    // The entity name decides the kind looked up in kServedForms. at() throws for
                    // a kind absent from the map.
                    const auto& kind = skillType->entity().name();
                    if (kServedForms.at(kind).count(form) == 0) {
                        faults.push_back(code + ": \"" + prefix + "\" cannot be played by " + kind);
                    }
                }
            }
        }
    }
    EXPECT_TRUE(faults.empty()) << describeAll(faults);
    // Every known prefix must be used by some topic.
    EXPECT_EQ(prefixesUsed, std::set<std::string>(kPromptPrefixes.begin(), kPromptPrefixes.end()));
}

TEST_F(SeedDataTest, EverySkillIsTaughtAndPlayable)
{
    // Collects every skill any grade teaches, then checks each skill's topic, grade, share,
    // thresholds and skill types.
    std::vector<std::string> faults;
    std::set<std::int32_t> taught;
    for (const auto& grade : Grade::findAll()) {
        for (const auto& skill : grade->skills()) {
            taught.insert(skill->entityId().value_or(0));
        }
    }
    std::set<std::pair<int, std::string>> identities;
    for (const auto& skill : Skill::findAll()) {
        const std::string code = skill->code().value_or("?");
        if (!skill->topic()) {
            faults.push_back(code + " has no topic");
        }
        if (taught.count(skill->entityId().value_or(0)) == 0) {
            faults.push_back(code + " is taught in no grade");
        }
        const auto percentage = skill->percentageCorrectAnswerPerPlay().value_or(0);
        // The share is a percentage, so only 1 to 100 passes. An absent value counts as 0 and
        // fails.
        if (percentage <= 0 || percentage > 100) {
            faults.push_back(code + ": share of correct candies out of range");
        }
        if (skill->minAccuracy().value_or(0) <= 0 || skill->minCorrectAnswers().value_or(0) < 1) {
            faults.push_back(code + ": no completion threshold");
        }
        const auto skillTypes = SkillType::fetchWithPredicate(key(SkillType::Relationships::skill) == skill, 0);
        if (skillTypes.empty()) {
            faults.push_back(code + " has no skill type");
        }
        for (const auto& skillType : skillTypes) {
            // Keys pair the sequence with the skill code, so two skill types of one skill with the
            // same sequence collide. An absent sequence counts as 0.
            if (!identities.insert({skillType->sequence().value_or(0), code}).second) {
                faults.push_back(code + ": two skill types share sequence "
                                 + std::to_string(skillType->sequence().value_or(0)));
            }
        }
    }
    EXPECT_TRUE(faults.empty()) << describeAll(faults);
}

// The ranges a skill type's generators draw from, kind by kind: a board
// must be able to make correct and wrong candies for every answer the skill
// type can ask for, under every prompt its topic offers.
std::vector<std::string> rangeFaults(const SkillType& skillType)
{
    std::vector<std::string> faults;
    const std::string kind = skillType.entity().name();
    // Absent minimums read as 0 and absent maximums as -1. A range with neither bound is therefore
    // upside down (0 > -1) and reported.
    const int minAnswer = skillType.minAnswer().value_or(0), maxAnswer = skillType.maxAnswer().value_or(-1);
    const int minNum1 = skillType.minNum1().value_or(0), maxNum1 = skillType.maxNum1().value_or(-1);
    const int minWrong = skillType.minWrongAnswer().value_or(0), maxWrong = skillType.maxWrongAnswer().value_or(-1);
    // Adds a fault labelled with the kind and entity id when broken is true.
    const auto fault = [&](bool broken, const std::string& what) {
        if (broken) {
            faults.push_back(kind + " " + std::to_string(skillType.entityId().value_or(0)) + ": " + what);
        }
    };
    fault(!skillType.sequence(), "no sequence");
    fault(skillType.minAnswersPerPlay().value_or(0) < 1, "plays need at least one answer");
    // An absent limit reads as -1 and fails, while 0 is allowed.
    fault(skillType.maxParallelSkillTypes().value_or(-1) < 0, "no parallel limit");
    fault(minNum1 > maxNum1 || minWrong > maxWrong || minAnswer > maxAnswer, "a range is upside down");

    const bool sumOrDifference = kind == "SkillTypeAddition" || kind == "SkillTypeSubtraction"
        || kind == "SkillTypeAdditionWithMultipleOf" || kind == "SkillTypeSubtractionByMultipleOf";
    if (sumOrDifference || kind == "SkillTypeDivision") {
        // Answers are drawn anew until they differ from the last play's.
        fault(maxAnswer <= minAnswer, "a single answer cannot be varied");
    }
    if (sumOrDifference) {
        // "Less Than" candies are values of 2 or more below the answer.
        fault(minAnswer < 3, "answers below 3 leave \"Less Than\" without a correct candy");
    }
    if (kind == "SkillTypeAddition") {
        // The first operand must fit below the smallest answer: with minAnswer 3 it may be 0 to 2.
        fault(minNum1 < 0 || minNum1 > minAnswer - 1, "the first operand cannot be below the answer");
    }
    if (kind == "SkillTypeSubtraction") {
        // For example, maxNum1 20 allows differences up to 19.
        fault(maxAnswer >= maxNum1, "differences must stay below the largest first operand");
    }
    if (kind == "SkillTypeMultiplication") {
        // The kind comes from the entity name. dynamic_cast to a reference throws std::bad_cast if
        // the row is not of that class.
        const auto& multiplication = dynamic_cast<const SkillTypeMultiplication&>(skillType);
        const int table = multiplication.correctMultiplier().value_or(0);
        fault(table < 1, "no table");
        fault(minNum1 < 1 || maxNum1 <= minNum1, "multipliers must be varied and above 0");
        // With table 3 and multipliers 2 to 10, the answers must run exactly from 6 to 30.
        fault(minAnswer != table * minNum1 || maxAnswer != table * maxNum1, "answers must be the table's multiples");
        // Keeps less-than and greater-than candies on the right side.
        fault(minWrong != table || maxWrong != table, "the wrong-answer range must be the table number");
    }
    if (kind == "SkillTypeDivision") {
        const auto& division = dynamic_cast<const SkillTypeDivision&>(skillType);
        fault(division.correctDivisor().value_or(0) < 1, "no divisor");
        fault(minWrong < 1, "divisors must be above 0");
        // Answers must lie within minNum1 to maxNum1.
        fault(minAnswer < minNum1 || maxAnswer > maxNum1, "answers must lie in the quotient range");
    }
    if (kind == "SkillTypeAdditionWithMultipleOf") {
        const auto& tens = dynamic_cast<const SkillTypeAdditionWithMultipleOf&>(skillType);
        const int multiple = tens.num2MultipleOf().value_or(0), least = tens.minMultiplier().value_or(0);
        fault(multiple < 1 || least < 1, "the multiple and its least multiplier must be above 0");
        if (multiple >= 1) {
            // Uses integer division: minAnswer 25 with multiple 10 gives 2, so least must be 2 or
            // less.
            fault(minAnswer / multiple < least, "the smallest answer leaves no multiplier");
            fault(minWrong / multiple < least, "the smallest wrong value leaves no multiplier");
        }
    }
    if (kind == "SkillTypeSubtractionByMultipleOf") {
        const auto& tens = dynamic_cast<const SkillTypeSubtractionByMultipleOf&>(skillType);
        const int multiple = tens.num2MultipleOf().value_or(0), least = tens.minMultiplier().value_or(0);
        fault(multiple < 1 || least < 1, "the multiple and its least multiplier must be above 0");
        if (multiple >= 1) {
            // Greater-than candies reach one above the largest answer.
            fault((maxNum1 - maxAnswer - 1) / multiple < least, "the largest answers leave no multiplier");
            // With maxNum1 100, maxWrong 80 and multiple 10, (100 - 80) / 10 = 2 multipliers
            // remain.
            fault((maxNum1 - maxWrong) / multiple < least, "the largest wrong value leaves no multiplier");
        }
    }
    if (kind == "SkillTypeMultiple") {
        fault(minNum1 < 1 || maxNum1 <= minNum1, "bases must be varied and above 0");
        // The largest base needs at least two multiples up to maxAnswer and maxWrong, so maxNum1
        // 10 needs both to be 20 or more. The guard keeps a zero base out of the division.
        fault(maxNum1 > 0 && maxAnswer / maxNum1 < 2, "too few multiples per base");
        fault(maxNum1 > 0 && maxWrong / maxNum1 < 2, "too few wrong products");
        fault(minAnswer > minNum1 || maxAnswer < maxNum1, "answers (the bases) must lie in the answer range");
    }
    if (kind == "SkillTypeFactor") {
        const int least = dynamic_cast<const SkillTypeFactor&>(skillType).minFactorsRequired().value_or(0);
        int answers = 0;
        // Only numbers with at least least divisors count as answers. Each one needs a wrong value
        // between minWrong and maxWrong that does not divide it.
        for (int n = std::max(minAnswer, 1); n <= maxAnswer; ++n) {
            if (factorCount(n) < least) {
                continue;
            }
            ++answers;
            int nonFactors = 0;
            for (int w = minWrong; w <= maxWrong; ++w) {
                // 0 counts as a non-factor and is never used as a divisor.
                nonFactors += (w == 0 || n % w != 0) ? 1 : 0;
            }
            fault(nonFactors == 0, "no wrong candy for " + std::to_string(n));
        }
        // Both the required factor count and the number of qualifying answers must be at least 2.
        fault(least < 2 || answers < 2, "fewer than two numbers have enough factors");
    }
    if (kind == "SkillTypePrime") {
        // 1 would count as a prime.
        fault(minAnswer < 2, "primes must start at 2");
        int primes = 0, composites = 0;
        for (int n = minAnswer; n <= maxAnswer; ++n) {
            // A divisor count of 2 marks a prime. Wrong values below 2 are skipped, and composites
            // have more than 2 divisors.
            primes += factorCount(n) == 2 ? 1 : 0;
        }
        for (int n = std::max(minWrong, 2); n <= maxWrong; ++n) {
            composites += factorCount(n) > 2 ? 1 : 0;
        }
        // At least nine primes and nine composites are needed.
        fault(primes < 9 || composites < 9, "too few primes or composites to draw from");
    }
    return faults;
}

TEST_F(SeedDataTest, EverySkillTypesRangesCanBePlayed)
{
    std::vector<std::string> faults;
    for (const auto& skillType : SkillType::findAll()) {
        const auto found = rangeFaults(*skillType);
        faults.insert(faults.end(), found.begin(), found.end());
        // Parallels must be of the same entity kind as their skill type.
        for (const auto& parallel : skillType->myParallelSkillTypes()) {
            if (parallel->entity().name() != skillType->entity().name()) {
                faults.push_back(std::to_string(skillType->entityId().value_or(0)) + " has a parallel of another kind");
            }
        }
    }
    EXPECT_TRUE(faults.empty()) << describeAll(faults);
    // findAll must return every row that is counted.
    EXPECT_EQ(SkillType::findAll().size(), SkillType::countOfEntities());
}

class SeedSceneListTest : public SeedDataTest {
protected:
    // Scenes keyed by name. Unnamed scenes share the key "" and the last one wins.
    static std::map<std::string, std::shared_ptr<Scene>> byName()
    {
        std::map<std::string, std::shared_ptr<Scene>> scenes;
        for (const auto& scene : Scene::findAll()) {
            scenes[scene->name().value_or("")] = scene;
        }
        return scenes;
    }
};

TEST_F(SeedSceneListTest, TheFileListsTheStoryInStrictlyIncreasingSequence)
{
    // Reads the authored list file itself rather than the store.
    const auto text = FileLocations::readFile(kBundle / SeedStoreBuilder::kSceneListPath);
    ASSERT_TRUE(text);
    const auto list = nlohmann::json::parse(*text);
    // Starting from 0 also requires every sequence to be positive.
    int previous = 0;
    for (const auto& element : list) {
        const int sequence = element.at("sequence").get<int>();
        EXPECT_GT(sequence, previous) << element.dump();
        previous = sequence;
    }
    // Every listed scene reached the store.
    EXPECT_EQ(list.size(), Scene::countOfEntities());
    EXPECT_EQ(list.back().at("name"), "DovuCollectingCandiesToDefeatSomeoneScene") << "the story's end marker";
}

TEST_F(SeedSceneListTest, TheStoryWalksTheCutScenesInOrder)
{
    const auto scenes = byName();
    int previous = 0;
    for (const auto& name : kStoryWalk) {
        ASSERT_TRUE(scenes.count(name)) << name;
        const auto& scene = scenes.at(name);
        // Only the world menu is a MainMenuLayer; every other scene in the walk is a StoryScene.
        EXPECT_EQ(scene->type(), name == "ShowWorldsToChooseScene" ? "MainMenuLayer" : "StoryScene") << name;
        // Sequences must rise along the walk. An absent one counts as 0 and fails.
        EXPECT_GT(scene->sequence().value_or(0), previous) << name;
        previous = scene->sequence().value_or(0);
    }
}

TEST_F(SeedSceneListTest, EveryBoardPlaysALevelOfItsWorld)
{
    std::map<std::string, Level> levels;
    for (const auto& level : kLevels) {
        levels[level.act] = level;
    }
    std::set<std::string> actsUsed, boardActs;
    for (const auto& scene : Scene::findAll()) {
        const std::string name = scene->name().value_or("?");
        const std::string act = scene->act().value_or("");
        // Each scene's act must be in the table, and its world must match the table's.
        ASSERT_TRUE(levels.count(act)) << name << " has an act outside the level table: " << act;
        EXPECT_EQ(scene->world(), levels.at(act).world) << name;
        actsUsed.insert(act);
        // VortleScene rows are boards. Each needs a positive target and an act no other board
        // plays.
        if (scene->type() == "VortleScene") {
            EXPECT_GT(levels.at(act).candies, 0) << name << " is a board without a target";
            EXPECT_TRUE(boardActs.insert(act).second) << "two boards play " << act;
        }
    }
    // Every act in the table is used by some scene.
    EXPECT_EQ(actsUsed.size(), kLevels.size());
    // A level with a target is played by a board, or left out because a
    // board already asks for its target: along the road every board asks
    // for more candies than the one before, so one target has one board.
    std::set<int> boardTargets;
    for (const auto& act : boardActs) {
        boardTargets.insert(levels.at(act).candies);
    }
    // For example, SecretsRevealedMap and SecretsRevealed both ask for 18, so a board for either
    // one satisfies both.
    for (const auto& level : kLevels) {
        if (level.candies > 0 && !boardActs.count(level.act)) {
            EXPECT_TRUE(boardTargets.count(level.candies))
                << level.act << " has no board, though no board asks for its " << level.candies << " candies";
        }
    }
}

TEST_F(SeedSceneListTest, TheMapScenesAreThoseOlderInstallationsReceived)
{
    struct Map {
        int id;
        const char* name;
        int sequence;
        const char* act;
    };
    // Ids 43 to 48, with sequences from 215 to 365 in steps of 30.
    const std::vector<Map> maps = {
        {43, "DovuMovingFromExploringToTreevil", 215, "Treevil"},
        {44, "DovuMovingFromTreevilToHypno", 245, "Hypno"},
        {45, "DovuMovingFromHypnoToDarkFly", 275, "DarkFly"},
        {46, "DovuMovingFromDarkFlyToDarkagon", 305, "Darkagon"},
        {47, "DovuMovingFromDarkagonToPlatos", 335, "Platos"},
        {48, "DovuMovingFromPlatosToDarkMagician", 365, "DarkMagicianMap"},
    };
    // Exactly these six map scenes exist, all in the Magic world.
    EXPECT_EQ(Scene::countOfEntities(key(Scene::Attributes::type) == "MapScene"), maps.size());
    for (const auto& map : maps) {
        const auto scene = Scene::findByEntityId(map.id);
        ASSERT_TRUE(scene) << map.name;
        EXPECT_EQ(scene->name(), map.name);
        EXPECT_EQ(scene->type(), "MapScene");
        EXPECT_EQ(scene->sequence(), map.sequence);
        EXPECT_EQ(scene->act(), map.act);
        EXPECT_EQ(scene->world(), "Magic");
    }
}

} // namespace
} // namespace quorvane
