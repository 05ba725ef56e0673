// The version migrations' importer over small reference-data folders written
// by each test: numbering of added rows, the update forms, prompts added only
// when missing, grade-skill and parallel links made once, files that cannot
// be read, and the re-links of existing rows.
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/model/Domain.h"
#include "data/model/GamePlay.h"
#include "data/model/Grade.h"
#include "data/model/ResultSubType.h"
#include "data/model/ResultType.h"
#include "data/model/Scene.h"
#include "data/model/Skill.h"
#include "data/model/SkillTypeAddition.h"
#include "data/model/SkillTypeSubtraction.h"
#include "data/model/Topic.h"
#include "data/model/TopicResultSubType.h"
#include "data/reference/ReferenceDataPopulator.h"
#include "data/reference/ReferenceDataReader.h"
#include "platform/store/KeyPath.h"
#include "platform/store/SortDescriptor.h"
#include "support/RecordingAnalyticsSink.h"
#include "support/StoreTestFixture.h"

namespace quorvane {
namespace {

using nlohmann::json;
// The folder every test writes its files into and passes to the populator.
constexpr const char* kFolder = "9_9";

// Builds each test's seed store from a fill callback and writes reference files into the bundle
// for the populator to read. A recording sink captures the populator's analytics for the test's
// duration.
class ReferenceDataPopulatorTest : public StoreTestFixture {
protected:
    void SetUp() override
    {
        StoreTestFixture::SetUp();
        AnalyticsSink::slot.install(sink);
    }

    void TearDown() override
    {
        AnalyticsSink::slot.install(nullptr);
        StoreTestFixture::TearDown();
    }

    void writeText(const std::string& name, const std::string& text, const std::string& folder = kFolder)
    {
        // This is the path the reader looks up, so the populator finds the file. Writing raw text
        // lets a test supply JSON that does not parse.
        const auto path = ReferenceDataReader::pathFor(bundle, folder, name);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    void writeFile(const std::string& name, const json& content) { writeText(name, content.dump()); }

    // The fill runs while the seed is built, so its rows are already saved when the store opens,
    // as in an installed store.
    void start(const Fill& fill)
    {
        buildSeed(fill);
        context = startStore();
    }

    ReferenceDataPopulator& populator() { return ReferenceDataPopulator::defaultPopulator(); }

    // Returns every row of T sorted by entity id, with a row that has no id shown as 0.
    template <class T>
    std::vector<std::int32_t> idsOf()
    {
        std::vector<std::int32_t> ids;
        for (const auto& row :
             T::fetchWithPredicate(std::nullopt, SortDescriptor(key(T::kEntityIdAttribute)), context, 0)) {
            ids.push_back(row->entityId().value_or(0));
        }
        return ids;
    }

    std::shared_ptr<RecordingAnalyticsSink> sink = std::make_shared<RecordingAnalyticsSink>();
    std::shared_ptr<ManagedObjectContext> context;
};

TEST_F(ReferenceDataPopulatorTest, AddedRowsAreNumberedAfterTheLargestIdAndSavedOneByOne)
{
    // Three domains whose ids have a gap, as after a deletion: counting rows
    // would give the first new domain 4 and the second the 5 already taken.
    start([](const auto& context) {
        for (int id : {1, 2, 5}) {
            auto domain = Domain::createManagedObjectInContext(context);
            domain->setEntityId(id);
            domain->setCode("D" + std::to_string(id));
        }
        auto equal = ResultType::createManagedObjectInContext(context);
        equal->setEntityId(1);
        equal->setCode("EQ");
    });
    writeFile("domain",
              json::array({{{"name", "Arithmetic"}, {"code", "ARITHMETIC"}},
                           {{"name", "Number Properties"}, {"code", "NUMBER_PROPERTIES"}}}));
    writeFile("resultSubType",
              json::array({{{"name", "Equal To"}, {"code", "EQLT"}, {"subTypeEnumValue", 1}, {"resultTypeCode", "EQ"}},
                           {{"name", "Odd"}, {"code", "ODD"}, {"subTypeEnumValue", 7}, {"resultTypeCode", "NONE"}}}));

    // The largest domain id is 5, so the two new domains get 6 and 7 in file order.
    populator().addDomainData(context, kFolder);
    populator().addResultSubTypeData(context, kFolder);

    EXPECT_EQ(idsOf<Domain>(), (std::vector<std::int32_t>{1, 2, 5, 6, 7}));
    EXPECT_EQ(Domain::findByEntityId(7, context)->code(), "NUMBER_PROPERTIES");
    // No result subtypes existed, so their numbering starts at 1.
    EXPECT_EQ(idsOf<ResultSubType>(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(ResultSubType::findByEntityId(1, context)->resultType()->code(), "EQ");
    // A reference that names nothing leaves the relation empty; the row stays.
    EXPECT_EQ(ResultSubType::findByEntityId(2, context)->resultType(), nullptr);
    EXPECT_EQ(ResultSubType::findByEntityId(2, context)->subTypeEnumValue(), 7);
    // Nothing is left unsaved, which shows each added row was saved by the populator.
    EXPECT_FALSE(context->hasChanges());
}

TEST_F(ReferenceDataPopulatorTest, UpdateFormsRewriteTheNamedRowOnly)
{
    // Seeds topic 4 with a category and skills 1 and 2. Addition 101 and subtraction 201 both
    // point at skill 1.
    start([](const auto& context) {
        auto arithmetic = Domain::createManagedObjectInContext(context);
        arithmetic->setEntityId(1);
        arithmetic->setCode("ARITHMETIC");
        auto topic = Topic::createManagedObjectInContext(context);
        topic->setEntityId(4);
        topic->setCode("ADDITION");
        topic->setCategory("OLD");
        std::shared_ptr<Skill> skills[2];
        for (int i = 0; i < 2; ++i) {
            skills[i] = Skill::createManagedObjectInContext(context);
            skills[i]->setEntityId(i + 1);
        }
        auto addition = SkillTypeAddition::createManagedObjectInContext(context);
        addition->setEntityId(101);
        addition->setSkill(skills[0]);
        auto subtraction = SkillTypeSubtraction::createManagedObjectInContext(context);
        subtraction->setEntityId(201);
        subtraction->setSkill(skills[0]);
        subtraction->setSequence(5);
    });
    // No category: the topic loses its old one. An unknown code changes nothing.
    writeFile("topic",
              json::array({{{"name", "Adding"}, {"code", "ADDITION"}, {"sequence", 3}, {"domainCode", "ARITHMETIC"}},
                           {{"name", "Nothing"}, {"code", "NONE"}, {"sequence", 9}}}));
    // Fields shared by every row. Each row copies them and adds its own id and flag.
    const json common = {{"minAnswer", 1}, {"maxAnswer", 9}, {"sequence", 70}, {"skillId", 2}};
    json addition = common;
    addition["id"] = 101;
    addition["isWithCarry"] = true;
    json subtraction = common;
    subtraction["id"] = 201;
    // An integer 1 in the file is read as true.
    subtraction["isWithBorrow"] = 1;
    // The id of an addition row in the subtraction file names no subtraction.
    json wrongKind = common;
    wrongKind["id"] = 101;
    wrongKind["sequence"] = 99;
    writeFile("skillTypeAddition", json::array({addition}));
    writeFile("skillTypeSubtraction", json::array({subtraction, wrongKind}));

    populator().updateTopicData(context, kFolder);
    populator().updateSkillTypeAddition(context, kFolder);
    populator().updateSkillTypeSubtraction(context, kFolder);

    // Still one topic: the row with code NONE matched nothing and was not added as a new row.
    ASSERT_EQ(idsOf<Topic>(), (std::vector<std::int32_t>{4}));
    const auto topic = Topic::findByEntityId(4, context);
    EXPECT_EQ(topic->name(), "Adding");
    EXPECT_EQ(topic->sequence(), 3);
    EXPECT_FALSE(topic->category());
    // The domain is linked through domainCode.
    EXPECT_EQ(topic->domain()->code(), "ARITHMETIC");

    const auto additionRow = SkillTypeAddition::findByEntityId(101, context);
    EXPECT_EQ(additionRow->skill()->entityId(), 2) << "the addition kind is linked again";
    EXPECT_EQ(additionRow->isWithCarry(), true);
    EXPECT_EQ(additionRow->sequence(), 70) << "not rewritten by the subtraction file";
    const auto subtractionRow = SkillTypeSubtraction::findByEntityId(201, context);
    // The subtraction update sets its fields but leaves the skill link alone.
    EXPECT_EQ(subtractionRow->skill()->entityId(), 1) << "the subtraction kind keeps its skill";
    EXPECT_EQ(subtractionRow->isWithBorrow(), true);
    EXPECT_EQ(subtractionRow->maxAnswer(), 9);
    // A field absent from the file is left empty.
    EXPECT_FALSE(subtractionRow->minNum1());
}

TEST_F(ReferenceDataPopulatorTest, PromptsAreAddedOnlyWhereMissing)
{
    // Seeds subtypes EQLT and LT, plus one prompt for ADDITION with EQLT.
    start([](const auto& context) {
        for (const char* code : {"EQLT", "LT"}) {
            auto subType = ResultSubType::createManagedObjectInContext(context);
            // The first letter picks the id: EQLT gets 1 and LT gets 2.
            subType->setEntityId(code[0] == 'E' ? 1 : 2);
            subType->setCode(code);
        }
        auto topic = Topic::createManagedObjectInContext(context);
        topic->setEntityId(1);
        topic->setCode("ADDITION");
        auto prompt = TopicResultSubType::createManagedObjectInContext(context);
        prompt->setEntityId(3);
        prompt->setTopic(topic);
        prompt->setResultSubType(ResultSubType::findByEntityId(1, context));
        prompt->setPromptPrefix("Equals");
    });
    writeFile("topicResultSubType",
              json::array({{{"resultSubTypeCode", "EQLT"}, {"topicCode", "ADDITION"}, {"promptPrefix", "Equal To"}},
                           {{"resultSubTypeCode", "LT"}, {"topicCode", "ADDITION"}, {"promptPrefix", "Less Than"}},
                           {{"topicCode", "ADDITION"}, {"promptPrefix", "Of nothing"}}}));

    populator().addIfNotExistsTopicResultSubTypeData(context, kFolder);
    // The second run shows that a prompt already present for a topic and subtype is not added
    // again.
    populator().addIfNotExistsTopicResultSubTypeData(context, kFolder);

    // The LT prompt gets id 4, after the largest existing id 3. The row that names no subtype is
    // not added.
    EXPECT_EQ(idsOf<TopicResultSubType>(), (std::vector<std::int32_t>{3, 4}));
    EXPECT_EQ(TopicResultSubType::findByEntityId(3, context)->promptPrefix(), "Equals") << "kept";
    const auto added = TopicResultSubType::findByEntityId(4, context);
    EXPECT_EQ(added->promptPrefix(), "Less Than");
    EXPECT_EQ(added->resultSubType()->code(), "LT");
    EXPECT_EQ(added->topic()->code(), "ADDITION");
    // Both runs together record a single Migration event that names the table.
    EXPECT_EQ(sink->events,
              (std::vector<RecordingAnalyticsSink::Event>{
                  {"Migration", std::string("MissingData"), std::string("TopicResultSubType")}}));
}

TEST_F(ReferenceDataPopulatorTest, GradeSkillsAndParallelsAreLinkedOnce)
{
    // Seeds skills 3 and 4, grade G1 with id 1, and addition skill types 101 and 102.
    start([](const auto& context) {
        for (int id : {3, 4}) {
            auto skill = Skill::createManagedObjectInContext(context);
            skill->setEntityId(id);
        }
        auto grade = Grade::createManagedObjectInContext(context);
        grade->setEntityId(1);
        grade->setCode("G1");
        for (int id : {101, 102}) {
            auto skillType = SkillTypeAddition::createManagedObjectInContext(context);
            skillType->setEntityId(id);
        }
    });
    // Skill 99 does not exist; a grade that does not exist gives no entry.
    writeFile("gradeSkill", json::array({{{"id", 1}, {"skillIds", {4, 3, 99, 3}}}, {{"id", 8}, {"skillIds", {3}}}}));
    writeFile("skillTypeParallel", json::array({{{"id", 101}, {"parallelIds", {102, 101, 500}}}}));

    // Reads the file into a map from grade code to skills without linking anything.
    const auto read = populator().fetchGradeSkill(context, kFolder);
    EXPECT_TRUE(Grade::findByEntityId(1, context)->skills().empty()) << "reading writes nothing";
    const auto first = populator().addGradeSkill(context, kFolder);
    // Adding twice returns the same map and leaves two skills on the grade, so no link is doubled.
    const auto second = populator().addGradeSkill(context, kFolder);
    populator().addSkillTypeParallelData(context, kFolder);
    populator().addSkillTypeParallelData(context, kFolder);
    // Reopening the store shows the links were saved.
    context = restartStore();

    // Turns a grade-to-skills map into codes and skill ids so the maps can be compared.
    const auto idsIn = [](const GradeVsSkills& map) {
        std::map<std::string, std::vector<std::int32_t>> ids;
        for (const auto& [code, skills] : map) {
            for (const auto& skill : skills) {
                ids[code].push_back(skill->entityId().value_or(0));
            }
        }
        return ids;
    };
    // Grade 1 lists 4, 3, 99, 3. The nonexistent 99 and the repeated 3 drop out, and the ids come
    // back sorted.
    const std::map<std::string, std::vector<std::int32_t>> expected = {{"G1", {3, 4}}};
    EXPECT_EQ(idsIn(read), expected);
    EXPECT_EQ(idsIn(first), expected);
    EXPECT_EQ(idsIn(second), expected);
    EXPECT_EQ(Grade::findByEntityId(1, context)->skills().size(), 2u);
    // The file lists 102, 101 itself and the nonexistent 500 for 101. Only 102 becomes a parallel,
    // and the second run adds no copy.
    const auto parallels = SkillTypeAddition::findByEntityId(101, context)->myParallelSkillTypes();
    ASSERT_EQ(parallels.size(), 1u);
    EXPECT_EQ(parallels[0]->entityId(), 102);
}

TEST_F(ReferenceDataPopulatorTest, FilesThatCannotBeReadImportNothing)
{
    start({});
    // Cut-off JSON, a single object where an array is read, an empty array, and a folder that does
    // not exist.
    writeText("domain", "[{\"name\": \"Arithmetic\", ");
    writeText("resultType", R"({"name": "Equal", "code": "EQ"})");
    writeText("grade", "[]");
    populator().addDomainData(context, kFolder);
    populator().addResultTypeData(context, kFolder);
    populator().addGradeData(context, kFolder);
    populator().addSkillData(context, "no_such_folder");
    EXPECT_TRUE(populator().addGradeSkill(context, "no_such_folder").empty());
    // Every table is still empty and nothing is left unsaved.
    EXPECT_EQ(Domain::countOfEntities() + ResultType::countOfEntities() + Grade::countOfEntities()
                  + Skill::countOfEntities(),
              0u);
    EXPECT_FALSE(context->hasChanges());
}

TEST_F(ReferenceDataPopulatorTest, RelinksGiveEveryTopicAndPlayTheirCodeOnceItExists)
{
    start([](const auto& context) {
        for (int id : {1, 2}) {
            auto topic = Topic::createManagedObjectInContext(context);
            topic->setEntityId(id);
            auto play = GamePlay::createManagedObjectInContext(context);
            play->setEntityId(id);
        }
    });
    // Without the domain and subtype nothing is touched.
    populator().updateTopicData(context);
    populator().updateGamePlay(context);
    // Neither code exists yet, so no row gains a link.
    EXPECT_FALSE(context->hasChanges());

    auto arithmetic = Domain::createManagedObjectInContext(context);
    arithmetic->setEntityId(1);
    arithmetic->setCode("ARITHMETIC");
    auto equal = ResultSubType::createManagedObjectInContext(context);
    equal->setEntityId(1);
    equal->setCode("EQLT");
    // Both codes now exist, and each topic and play is linked to them.
    populator().updateTopicData(context);
    populator().updateGamePlay(context);
    // The links survive a reopened store, so the relinks saved them.
    context = restartStore();
    for (int id : {1, 2}) {
        EXPECT_EQ(Topic::findByEntityId(id, context)->domain()->code(), "ARITHMETIC");
        EXPECT_EQ(GamePlay::findByEntityId(id, context)->resultSubType()->code(), "EQLT");
    }

    // A scene reaches the store with its caller's save.
    const auto scene = populator().addScene(context, 43, "Map", 215, "MapScene", "Treevil", "Magic");
    ASSERT_TRUE(scene);
    // The populator did not save the new scene; the caller's save must follow.
    EXPECT_TRUE(context->hasChanges());
    // The arguments map in order to id, name, sequence, type, act and world.
    EXPECT_EQ(scene->entityId(), 43);
    EXPECT_EQ(scene->sequence(), 215);
    EXPECT_EQ(scene->type(), "MapScene");
    EXPECT_EQ(scene->act(), "Treevil");
    EXPECT_EQ(scene->world(), "Magic");
    EXPECT_EQ(scene->name(), "Map");
}

} // namespace
} // namespace quorvane
