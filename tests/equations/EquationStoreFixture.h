/*
 * Ranges carries the numeric limits a skill-type row is written with, and its defaults apply when
 * a test gives none. SetUp must run before any helper because it sets context, and a test calls
 * save() after adding its rows. Summary ids come from their own counter, while domain and
 * result-type switches share one counter, so no two switch rows in a test share an id. The shared
 * random is reseeded with 1234 in every SetUp, so generation draws repeat from test to test.
 */
#pragma once
// Base fixture of the generation tests that read the store: an empty seed,
// the store started as the game starts it, and short helpers that add
// curriculum and learner rows to the main context (saved by save()). Each
// helper takes the entityId to use, so a test states its rows plainly.
#include <memory>
#include <optional>
#include <string>

#include "data/model/Domain.h"
#include "data/model/RecordStatus.h"
#include "data/model/ResultSubType.h"
#include "data/model/ResultType.h"
#include "data/model/Skill.h"
#include "data/model/SkillType.h"
#include "data/model/Student.h"
#include "data/model/StudentDomain.h"
#include "data/model/StudentResultType.h"
#include "data/model/StudentSkillSummary.h"
#include "data/model/Topic.h"
#include "data/model/TopicResultSubType.h"
#include "data/util/QuorvaneRandom.h"
#include "support/StoreTestFixture.h"

namespace quorvane {

// skillType copies each field one to one into the matching setter. maxParallelSkillTypes is 0
// unless a test sets it.
struct Ranges {
    int minAnswer = 0;
    int maxAnswer = 20;
    int minNum1 = 1;
    int maxNum1 = 20;
    int minWrongAnswer = 2;
    int maxWrongAnswer = 20;
    int minAnswersPerPlay = 1;
    int maxParallelSkillTypes = 0;
};

class EquationStoreFixture : public StoreTestFixture {
protected:
    void SetUp() override
    {
        StoreTestFixture::SetUp();
        buildSeed();
        context = startStore();
        // Seeding after the store starts fixes the draws that generation makes inside each test.
        QuorvaneRandom::getSharedInstance().seed(1234);
    }

    // An ASSERT inside a void helper returns only from save on failure; the calling test goes on
    // running its later lines.
    void save() { ASSERT_TRUE(context->save()); }

    std::shared_ptr<Domain> domain(int id)
    {
        auto row = Domain::createManagedObjectInContext(context);
        row->setEntityId(id);
        // Codes are built from the id, so domain 3 gets "D3".
        row->setCode("D" + std::to_string(id));
        return row;
    }

    std::shared_ptr<Topic> topic(int id, const std::shared_ptr<Domain>& inDomain, const std::string& category,
                                 const std::string& subCategory)
    {
        auto row = Topic::createManagedObjectInContext(context);
        row->setEntityId(id);
        row->setCode("T" + std::to_string(id));
        row->setDomain(inDomain);
        row->setCategory(category);
        row->setSubCategory(subCategory);
        return row;
    }

    std::shared_ptr<Skill> skill(int id, const std::shared_ptr<Topic>& inTopic, double percentage = 50)
    {
        auto row = Skill::createManagedObjectInContext(context);
        row->setEntityId(id);
        row->setCode("S" + std::to_string(id));
        row->setName("Skill " + std::to_string(id));
        row->setTopic(inTopic);
        row->setPercentageCorrectAnswerPerPlay(percentage);
        return row;
    }

    // Kind may be any skill-type model with createManagedObjectInContext and these setters, such
    // as SkillTypeAddition or SkillTypeMultiple.
    template <class Kind>
    std::shared_ptr<Kind> skillType(int id, const std::shared_ptr<Skill>& ofSkill, int sequence,
                                    const Ranges& ranges = {})
    {
        auto row = Kind::createManagedObjectInContext(context);
        row->setEntityId(id);
        row->setSkill(ofSkill);
        row->setSequence(sequence);
        row->setMinAnswer(ranges.minAnswer);
        row->setMaxAnswer(ranges.maxAnswer);
        row->setMinNum1(ranges.minNum1);
        row->setMaxNum1(ranges.maxNum1);
        row->setMinWrongAnswer(ranges.minWrongAnswer);
        row->setMaxWrongAnswer(ranges.maxWrongAnswer);
        row->setMinAnswersPerPlay(ranges.minAnswersPerPlay);
        row->setMaxParallelSkillTypes(ranges.maxParallelSkillTypes);
        return row;
    }

    std::shared_ptr<ResultType> resultType(int id, const std::string& code)
    {
        auto row = ResultType::createManagedObjectInContext(context);
        row->setEntityId(id);
        row->setCode(code);
        return row;
    }

    std::shared_ptr<ResultSubType> resultSubType(int id, int value, const std::shared_ptr<ResultType>& ofType)
    {
        auto row = ResultSubType::createManagedObjectInContext(context);
        row->setEntityId(id);
        // The code is built from the subtype value, not the id, so subtype id 2 with value 5 gets
        // "R5".
        row->setCode("R" + std::to_string(value));
        row->setSubTypeEnumValue(value);
        row->setResultType(ofType);
        return row;
    }

    std::shared_ptr<TopicResultSubType> prompt(int id, const std::shared_ptr<Topic>& ofTopic,
                                               const std::shared_ptr<ResultSubType>& subType, const std::string& prefix)
    {
        auto row = TopicResultSubType::createManagedObjectInContext(context);
        row->setEntityId(id);
        row->setTopic(ofTopic);
        row->setResultSubType(subType);
        row->setPromptPrefix(prefix);
        return row;
    }

    std::shared_ptr<Student> student(int id)
    {
        auto row = Student::createManagedObjectInContext(context);
        row->setEntityId(id);
        row->setLogin("learner" + std::to_string(id));
        return row;
    }

    std::shared_ptr<StudentSkillSummary> summary(const std::shared_ptr<Student>& of,
                                                 const std::shared_ptr<SkillType>& forSkillType,
                                                 const char* status = RecordStatus::NOT_STARTED, bool enabled = true)
    {
        auto row = StudentSkillSummary::createManagedObjectInContext(context);
        // The counter is incremented before use, so the first summary in a test gets id 1.
        row->setEntityId(++lastSummaryId);
        row->setStudent(of);
        row->setSkillType(forSkillType);
        row->setStatus(std::string(status));
        row->setIsEnabled(enabled);
        return row;
    }

    void domainSwitch(const std::shared_ptr<Student>& of, const std::shared_ptr<Domain>& forDomain, bool enabled)
    {
        auto row = StudentDomain::createManagedObjectInContext(context);
        // Shares lastSwitchId with resultTypeSwitch.
        row->setEntityId(++lastSwitchId);
        row->setStudent(of);
        row->setDomain(forDomain);
        row->setIsEnabled(enabled);
    }

    void resultTypeSwitch(const std::shared_ptr<Student>& of, const std::shared_ptr<ResultType>& forType, bool enabled)
    {
        auto row = StudentResultType::createManagedObjectInContext(context);
        row->setEntityId(++lastSwitchId);
        row->setStudent(of);
        row->setResultType(forType);
        row->setIsEnabled(enabled);
    }

    std::shared_ptr<ManagedObjectContext> context;
    int lastSummaryId = 0;
    int lastSwitchId = 0;
};

} // namespace quorvane
