// The seed-store builder over a small bundle of its own: a valid bundle
// gives a store with every row and link; each fault in the content fails the
// build with a message that names the file, the element and the key, and
// leaves no store behind.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/model/Domain.h"
#include "data/model/Grade.h"
#include "data/model/QuorvaneModel.h"
#include "data/model/ResultSubType.h"
#include "data/model/ResultType.h"
#include "data/model/Scene.h"
#include "data/model/Skill.h"
#include "data/model/SkillType.h"
#include "data/model/SkillTypeAddition.h"
#include "data/model/Topic.h"
#include "data/model/TopicResultSubType.h"
#include "data/reference/ReferenceDataReader.h"
#include "data/reference/SeedStoreBuilder.h"
#include "platform/foundation/FileLocations.h"
#include "platform/store/KeyPath.h"
#include "support/StoreTestFixture.h"

namespace quorvane {
namespace {

using nlohmann::json;

// A bundle with one record of every kind.
std::map<std::string, json> minimalContent()
{
    // Records link by code (resultTypeCode, topicCode, domainCode) or by id (skillIds,
    // parallelIds), and every such reference here resolves, so each failure case below can break
    // exactly one of them.
    std::map<std::string, json> files = {
        {"domain", json::array({{{"name", "Arithmetic"}, {"code", "ARITHMETIC"}}})},
        {"resultType", json::array({{{"name", "Equal"}, {"code", "EQ"}}, {{"name", "Compare"}, {"code", "CMP"}}})},
        {"resultSubType",
         json::array({{{"name", "Equal To"}, {"code", "EQLT"}, {"subTypeEnumValue", 1}, {"resultTypeCode", "EQ"}},
                      {{"name", "Less Than"}, {"code", "LT"}, {"subTypeEnumValue", 5}, {"resultTypeCode", "CMP"}}})},
        {"topic",
         json::array({{{"name", "Addition"},
                       {"code", "ADDITION"},
                       {"category", "ADD_SUB"},
                       {"subCategory", "ADDITION"},
                       {"sequence", 1},
                       {"domainCode", "ARITHMETIC"}}})},
        {"topicResultSubType",
         json::array({{{"resultSubTypeCode", "EQLT"}, {"topicCode", "ADDITION"}, {"promptPrefix", "Equal To"}},
                      {{"resultSubTypeCode", "LT"}, {"topicCode", "ADDITION"}, {"promptPrefix", "Less Than"}}})},
        {"skill",
         json::array({{{"id", 7},
                       {"name", "Add within 10"},
                       {"code", "ADD_10"},
                       {"lastNAnswerToConsider", 30},
                       {"minAccuracy", 82.5},
                       {"minCorrectAnswers", 20},
                       {"percentageCorrectAnswerPerPlay", 40},
                       {"topicCode", "ADDITION"}}})},
        {"grade", json::array({{{"id", 3}, {"name", "Grade 3"}, {"code", "G3"}}})},
        {"gradeSkill", json::array({{{"id", 3}, {"skillIds", {7}}}})},
        {"skillTypeParallel", json::array({{{"id", 101}, {"parallelIds", {102}}}})},
        {"sceneList",
         json::array({{{"id", 1},
                       {"name", "Intro"},
                       {"type", "StoryScene"},
                       {"act", "TikTok"},
                       {"world", "Monster"},
                       {"sequence", 10}},
                      {{"id", 2},
                       {"name", "Board"},
                       {"type", "VortleScene"},
                       {"act", "TikTok"},
                       {"world", "Monster"},
                       {"sequence", 20}}})},
    };
    // Ids start at 101 and follow the order of skillTypeKinds(), so the first kind gets 101 and
    // the second 102; the tests expect 101 to be an addition skill type and use 101→102 for the
    // parallel link.
    int id = 100;
    for (const auto& kind : ReferenceDataReader::skillTypeKinds()) {
        ++id;
        // Every kind shares these keys and points at skill 7; sequence is id times ten, so 101
        // gets 1010.
        json skillType = {{"id", id},
                          {"skillId", 7},
                          {"sequence", id * 10},
                          {"minAnswer", 3},
                          {"maxAnswer", 9},
                          {"minNum1", 1},
                          {"maxNum1", 10},
                          {"minWrongAnswer", 2},
                          {"maxWrongAnswer", 12},
                          {"minAnswersPerPlay", 1},
                          {"maxParallelSkillTypes", 1}};
        // Each kind's own fields get a value the reader accepts: true for a Flag field and 2 for
        // any other, which is why isWithCarry later reads true.
        for (const auto& field : kind.ownFields) {
            if (field.type == ReferenceDataReader::ValueType::Flag) {
                skillType[field.key] = true;
            } else {
                skillType[field.key] = 2;
            }
        }
        // Each kind is written under its own file name with a single element.
        files[kind.fileName] = json::array({skillType});
    }
    return files;
}

class SeedStoreBuilderTest : public StoreTestFixture {
protected:
    // Writes the files (a string is written as it is) into a new bundle.
    std::filesystem::path writeBundle(const std::map<std::string, json>& files)
    {
        // Every file goes below "content" in the temporary directory, which the failure test
        // removes before each case.
        const auto root = temporaryDirectory() / "content";
        for (const auto& [name, content] : files) {
            // The scene list sits at its own fixed path under the root; every other file is placed
            // in the seed folder by pathFor.
            const auto path = name == "sceneList"
                ? root / SeedStoreBuilder::kSceneListPath
                : ReferenceDataReader::pathFor(root, SeedStoreBuilder::kSeedFolder, name);
            std::filesystem::create_directories(path.parent_path());
            // A string is written verbatim so a case can put broken JSON into a file; any other
            // value is dumped with an indent of 2.
            EXPECT_TRUE(FileLocations::writeFileAtomically(
                path, content.is_string() ? content.get<std::string>() : content.dump(2)));
        }
        return root;
    }

    // A separate output path for the failure test, so that the absence of a store after a refused
    // build can be checked.
    std::filesystem::path output() const { return temporaryDirectory() / "seed.sqlite"; }
};

TEST_F(SeedStoreBuilderTest, BuildsEveryRowAndLinkOfTheContent)
{
    std::vector<std::string> problems;
    // Problems collected by the builder are printed if the build fails.
    ASSERT_TRUE(SeedStoreBuilder::build(writeBundle(minimalContent()), seedPath(), &problems))
        << ::testing::PrintToString(problems);
    // The store is opened only after the build, so it reads the seed that was just written.
    startStore();

    // Rows without an id in the file are numbered in file order.
    const auto lessThan = ResultSubType::fetchUniqueWithPredicate(key(ResultSubType::Attributes::code) == "LT");
    ASSERT_TRUE(lessThan);
    // "LT" is the second resultSubType element, so it is numbered 2.
    EXPECT_EQ(lessThan->entityId(), 2);
    // The link comes from its resultTypeCode "CMP".
    EXPECT_EQ(lessThan->resultType()->code(), "CMP");
    // The second topicResultSubType element is likewise numbered 2.
    EXPECT_EQ(TopicResultSubType::findByEntityId(2)->promptPrefix(), "Less Than");

    const auto skill = Skill::findByEntityId(7);
    ASSERT_TRUE(skill);
    EXPECT_EQ(skill->minAccuracy(), 82.5);
    // Follows topicCode to the topic and then domainCode to its domain.
    EXPECT_EQ(skill->topic()->domain()->code(), "ARITHMETIC");
    // gradeSkill gives grade 3 the single skill 7.
    EXPECT_EQ(Grade::findByEntityId(3)->skills().size(), 1u);

    // One skill type is written per kind.
    EXPECT_EQ(SkillType::countOfEntities(), ReferenceDataReader::skillTypeKinds().size());
    // The cast gives null if entity 101 is not the addition subclass, and the assert then fails.
    const auto addition = std::dynamic_pointer_cast<SkillTypeAddition>(SkillType::findByEntityId(101));
    ASSERT_TRUE(addition);
    EXPECT_EQ(addition->isWithCarry(), true);
    EXPECT_EQ(addition->skill()->code(), "ADD_10");
    // From skillTypeParallel, 101 lists 102 as its parallel.
    ASSERT_EQ(addition->myParallelSkillTypes().size(), 1u);
    EXPECT_EQ(addition->myParallelSkillTypes()[0]->entityId(), 102);
    // The same link seen from 102's side.
    EXPECT_EQ(SkillType::findByEntityId(102)->otherParallelSkillTypes().size(), 1u);

    const auto board = Scene::findByEntityId(2);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->name(), "Board");
    EXPECT_EQ(board->type(), "VortleScene");
    EXPECT_EQ(board->sequence(), 20);
}

TEST_F(SeedStoreBuilderTest, RefusesFaultyContentAndLeavesNoStore)
{
    // A name for the trace, a change made to the valid bundle, and text expected in one of the
    // problems.
    struct Case {
        const char* fault;
        std::function<void(std::map<std::string, json>&)> change;
        const char* message;
    };
    // 3000000000 fits an unsigned 32-bit value but exceeds the signed 32-bit maximum of
    // 2147483647, so it is refused as an integer; pairing 101 with itself leaves it no other skill
    // type.
    const std::vector<Case> cases = {
        {"dangling code", [](auto& files) { files["skill"][0]["topicCode"] = "NOPE"; },
         "skill element 0: key \"topicCode\": no Topic with code \"NOPE\""},
        {"dangling id",
         [](auto& files) {
             // Skill 7 exists, but there is no skill 99.
             files["gradeSkill"][0]["skillIds"] = {7, 99};
         },
         "gradeSkill element 0: key \"skillIds\": no Skill with id 99"},
        {"id shared by two kinds", [](auto& files) { files["skillTypePrime"][0]["id"] = 101; },
         "skillTypePrime element 0: id 101 is used twice"},
        {"repeated code", [](auto& files) { files["resultType"][1]["code"] = "EQ"; },
         "resultType element 1: code \"EQ\" is used twice"},
        {"repeated scene name", [](auto& files) { files["sceneList"][1]["name"] = "Intro"; },
         "sceneList element 1: name \"Intro\" is used twice"},
        {"mistyped value", [](auto& files) { files["skillTypeAddition"][0]["minAnswer"] = "3"; },
         "skillTypeAddition element 0: key \"minAnswer\": missing or not an integer"},
        {"value beyond 32 bits", [](auto& files) { files["skill"][0]["minCorrectAnswers"] = 3000000000u; },
         "skill element 0: key \"minCorrectAnswers\": missing or not an integer"},
        {"missing key", [](auto& files) { files["topic"][0].erase("sequence"); },
         "topic element 0: key \"sequence\": missing or not an integer"},
        {"flag out of range", [](auto& files) { files["skillTypeSubtraction"][0]["isWithBorrow"] = 2; },
         "skillTypeSubtraction element 0: key \"isWithBorrow\": missing or not a flag"},
        {"not JSON", [](auto& files) { files["topic"] = "[{\"name\": "; }, "is not valid JSON"},
        {"not an array", [](auto& files) { files["domain"] = json::object(); }, "does not hold an array"},
        {"not an object", [](auto& files) { files["grade"].push_back(4); }, "grade: element 1 is not an object"},
        {"missing file", [](auto& files) { files.erase("skillTypeParallel"); }, "skillTypeParallel: cannot read"},
        {"self-parallel", [](auto& files) { files["skillTypeParallel"][0]["parallelIds"] = {101}; },
         "parallel id 101 names no other skill type"},
    };
    for (const auto& testCase : cases) {
        // Failures inside the loop are labelled with the fault's name.
        SCOPED_TRACE(testCase.fault);
        // Removing the folder keeps a file from an earlier case from staying behind, which the
        // missing-file case needs.
        std::filesystem::remove_all(temporaryDirectory() / "content");
        // Each case changes a fresh copy of the valid bundle.
        auto files = minimalContent();
        testCase.change(files);
        std::vector<std::string> problems;
        EXPECT_FALSE(SeedStoreBuilder::build(writeBundle(files), output(), &problems));
        // A refused build leaves no store file behind.
        EXPECT_FALSE(std::filesystem::exists(output()));
        bool named = false;
        for (const auto& problem : problems) {
            // A substring match against any problem, so the expected text may be part of a longer
            // message.
            named = named || problem.find(testCase.message) != std::string::npos;
        }
        EXPECT_TRUE(named) << ::testing::PrintToString(problems);
    }
}

TEST_F(SeedStoreBuilderTest, TheReaderLeavesMissingOrMistypedValuesEmpty)
{
    // What the version migrations' import relies on: an element rewrites
    // every attribute it lists, a missing key taking the old value away.
    buildSeed([](const auto& context) {
        // The skill starts with an old name and accuracy so the test can see whether reading
        // clears them.
        auto skill = Skill::createManagedObjectInContext(context);
        skill->setEntityId(1);
        skill->setName("old");
        skill->setMinAccuracy(50.0);
        // The element has no name and a minAccuracy that is not a number.
        const auto problems = ReferenceDataReader::setSkillAttributes(
            *skill, json{{"id", 1}, {"code", "X"}, {"minAccuracy", "high"}}, context);
        // The missing key clears the old name instead of keeping it.
        EXPECT_EQ(skill->name(), std::nullopt);
        // The mistyped "high" also clears the old 50.0.
        EXPECT_EQ(skill->minAccuracy(), std::nullopt);
        EXPECT_EQ(skill->code(), "X");
        // Without a topicCode there is no topic link.
        EXPECT_EQ(skill->topic(), nullptr);
        // Reading still reports the missing and mistyped keys.
        EXPECT_FALSE(problems.empty());
    });
    // A flag may be 0 or a boolean; null is not a flag.
    EXPECT_EQ(ReferenceDataReader::flagValue(json{{"f", 0}}, "f"), false);
    EXPECT_EQ(ReferenceDataReader::flagValue(json{{"f", true}}, "f"), true);
    EXPECT_EQ(ReferenceDataReader::flagValue(json{{"f", nullptr}}, "f"), std::nullopt);
    // 2.5 is not an integer.
    EXPECT_EQ(ReferenceDataReader::integerValue(json{{"n", 2.5}}, "n"), std::nullopt);
    // One non-integer element refuses the whole array.
    EXPECT_EQ(ReferenceDataReader::integerArray(json{{"a", {1, "2"}}}, "a"), std::nullopt);
    // A file that does not exist gives an empty list.
    EXPECT_TRUE(ReferenceDataReader::readElements(temporaryDirectory() / "none.json").empty());
}

} // namespace
} // namespace quorvane
