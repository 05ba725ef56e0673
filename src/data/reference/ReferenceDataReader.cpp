/*
 * Turns the reference-data JSON elements into store records and reports what could not be filled.
 * fetchJson builds a path with pathFor, reads the elements through ReferenceDataElements and logs
 * each problem as a warning. Each set*Attributes function hands setFields a list of key and type
 * pairs, then resolves its relations through findByCode or findById. Problems go into a vector
 * that the caller receives, in order: the "id" first, then plain fields, then relations. The
 * skill-type kinds share kSkillTypeFields and add their own fields from one static table.
 */
#include "data/reference/ReferenceDataReader.h"

#include <limits>

#include <spdlog/spdlog.h>

#include "data/model/Domain.h"
#include "data/model/Grade.h"
#include "data/model/ResultSubType.h"
#include "data/model/ResultType.h"
#include "data/model/Skill.h"
#include "data/model/SkillType.h"
#include "data/model/Topic.h"
#include "data/model/TopicResultSubType.h"
#include "data/reference/ReferenceDataElements.h"
#include "platform/foundation/FileLocations.h"
#include "platform/store/KeyPath.h"

namespace quorvane {

namespace {
using Field = ReferenceDataReader::Field;
using ValueType = ReferenceDataReader::ValueType;
using Problems = ReferenceDataReader::Problems;

// Domain, result type and grade all use exactly these two string keys.
const std::vector<Field> kCodeAndName = {{"name", ValueType::String}, {"code", ValueType::String}};

// Every skill-type kind sets these keys before its own; each attribute has the same name as its
// key.
const std::vector<Field> kSkillTypeFields = {
    {"minAnswer", ValueType::Integer},
    {"maxAnswer", ValueType::Integer},
    {"minNum1", ValueType::Integer},
    {"maxNum1", ValueType::Integer},
    {"minWrongAnswer", ValueType::Integer},
    {"maxWrongAnswer", ValueType::Integer},
    {"minAnswersPerPlay", ValueType::Integer},
    {"sequence", ValueType::Integer},
    {"maxParallelSkillTypes", ValueType::Integer},
};

// Gives the wording for problem messages; the trailing return covers a value outside the four
// enumerators, so control never falls off the end.
const char* typeName(ValueType type)
{
    switch (type) {
    case ValueType::Integer:
        return "an integer";
    case ValueType::Number:
        return "a number";
    case ValueType::String:
        return "a string";
    case ValueType::Flag:
        return "a flag";
    }
    return "a value";
}

// The record of the entity whose `code` equals the element's value for the
// key; a reference that names nothing is a problem.
template <class T>
std::shared_ptr<T> findByCode(const nlohmann::json& element, const char* name,
                              const ReferenceDataReader::Context& context, Problems& problems)
{
    // A missing or non-string code stops before any fetch. Otherwise the one record whose code
    // attribute matches is fetched. Both failures answer null, so the caller's setter clears the
    // relation.
    const auto code = ReferenceDataReader::stringValue(element, name);
    if (!code) {
        problems.push_back(std::string("key \"") + name + "\": missing or not a string");
        return nullptr;
    }
    auto record = T::fetchUniqueWithPredicate(key(T::Attributes::code) == *code, context);
    if (!record) {
        problems.push_back(std::string("key \"") + name + "\": no " + T::kEntityName + " with code \"" + *code + "\"");
    }
    return record;
}

// Like findByCode, but looks up the integer entityId. For example, "skillId": 12 with no Skill 12
// records "key \"skillId\": no Skill with id 12" and answers null.
template <class T>
std::shared_ptr<T> findById(const nlohmann::json& element, const char* name,
                            const ReferenceDataReader::Context& context, Problems& problems)
{
    const auto id = ReferenceDataReader::integerValue(element, name);
    if (!id) {
        problems.push_back(std::string("key \"") + name + "\": missing or not an integer");
        return nullptr;
    }
    auto record = T::findByEntityId(*id, context);
    if (!record) {
        problems.push_back(std::string("key \"") + name + "\": no " + T::kEntityName + " with id "
                           + std::to_string(*id));
    }
    return record;
}

// Routes "id" through setFields, whose key rename writes it to entityId. Its problems are appended
// to the caller's vector rather than returned.
void setEntityIdFromId(ManagedObject& record, const nlohmann::json& element, Problems& problems)
{
    const auto problemsOfId = ReferenceDataReader::setFields(record, element, {{"id", ValueType::Integer}});
    // The attribute is called entityId; "id" itself is not an attribute.
    problems.insert(problems.end(), problemsOfId.begin(), problemsOfId.end());
}
} // namespace

// The function-local static is built once, on first use, and lives until exit, so the pointers
// that skillTypeKind hands out stay valid. Multiple and prime add no fields of their own.
const std::vector<ReferenceDataReader::SkillTypeKind>& ReferenceDataReader::skillTypeKinds()
{
    static const std::vector<SkillTypeKind> kinds = {
        {"skillTypeAddition", "SkillTypeAddition", {{"isWithCarry", ValueType::Flag}}},
        {"skillTypeSubtraction", "SkillTypeSubtraction", {{"isWithBorrow", ValueType::Flag}}},
        {"skillTypeMultiplication", "SkillTypeMultiplication", {{"correctMultiplier", ValueType::Integer}}},
        {"skillTypeDivision", "SkillTypeDivision", {{"correctDivisor", ValueType::Integer}}},
        {"skillTypeAdditionWithMultipleOf",
         "SkillTypeAdditionWithMultipleOf",
         {{"isWithCarry", ValueType::Flag},
          {"num2MultipleOf", ValueType::Integer},
          {"minMultiplier", ValueType::Integer},
          {"maxMultiplier", ValueType::Integer}}},
        {"skillTypeSubtractionByMultipleOf",
         "SkillTypeSubtractionByMultipleOf",
         {{"isWithBorrow", ValueType::Flag},
          {"num2MultipleOf", ValueType::Integer},
          {"minMultiplier", ValueType::Integer},
          {"maxMultiplier", ValueType::Integer}}},
        {"skillTypeFactor", "SkillTypeFactor", {{"minFactorsRequired", ValueType::Integer}}},
        {"skillTypeMultiple", "SkillTypeMultiple", {}},
        {"skillTypePrime", "SkillTypePrime", {}},
    };
    return kinds;
}

// Matches the exact file name in table order. A name that is not one of the nine kinds, such as
// "skillTypeParallel", answers null.
const ReferenceDataReader::SkillTypeKind* ReferenceDataReader::skillTypeKind(const std::string& fileName)
{
    for (const SkillTypeKind& kind : skillTypeKinds()) {
        if (kind.fileName == fileName) {
            return &kind;
        }
    }
    return nullptr;
}

// For example, root "/app", folder "v2" and file "topic" give
// "/app/Assets/json/referenceData/v2/topic.json".
std::filesystem::path ReferenceDataReader::pathFor(const std::filesystem::path& bundleRoot, const std::string& folder,
                                                   const std::string& fileName)
{
    return bundleRoot / kFolder / folder / (fileName + ".json");
}

// Problems are only logged, tagged with folder and file, never returned. The elements that could
// be read, possibly none, are still answered.
std::vector<ReferenceDataReader::Element> ReferenceDataReader::fetchJson(const std::string& fileName,
                                                                         const std::string& folder)
{
    Problems problems;
    auto elements = readElements(pathFor(FileLocations::bundleRoot(), folder, fileName), &problems);
    for (const auto& problem : problems) {
        spdlog::warn("Reference data {}/{}: {}", folder, fileName, problem);
    }
    return elements;
}

std::vector<ReferenceDataReader::Element> ReferenceDataReader::readElements(const std::filesystem::path& path,
                                                                            Problems* problems)
{
    return ReferenceDataElements::readElements(path, problems);
}

Problems ReferenceDataReader::setDomainAttributes(Domain& record, const Element& element)
{
    return setFields(record, element, kCodeAndName);
}

Problems ReferenceDataReader::setResultTypeAttributes(ResultType& record, const Element& element)
{
    return setFields(record, element, kCodeAndName);
}

// The result type is resolved after the three fields, so its problem comes last. A missing
// resultTypeCode clears the relation.
Problems ReferenceDataReader::setResultSubTypeAttributes(ResultSubType& record, const Element& element,
                                                         const Context& context)
{
    Problems problems =
        setFields(record, element,
                  {{"name", ValueType::String}, {"code", ValueType::String}, {"subTypeEnumValue", ValueType::Integer}});
    record.setResultType(findByCode<ResultType>(element, "resultTypeCode", context, problems));
    return problems;
}

// The domain is looked up by "domainCode" among the domains already in the context. Domains must
// therefore be written before topics for the link to hold.
Problems ReferenceDataReader::setTopicAttributes(Topic& record, const Element& element, const Context& context)
{
    Problems problems = setFields(record, element,
                                  {{"name", ValueType::String},
                                   {"code", ValueType::String},
                                   {"category", ValueType::String},
                                   {"subCategory", ValueType::String},
                                   {"sequence", ValueType::Integer}});
    record.setDomain(findByCode<Domain>(element, "domainCode", context, problems));
    return problems;
}

// Both relations are resolved independently. A bad resultSubTypeCode does not stop the topic
// lookup, and each failure adds its own problem.
Problems ReferenceDataReader::setTopicResultSubTypeAttributes(TopicResultSubType& record, const Element& element,
                                                              const Context& context)
{
    Problems problems = setFields(record, element, {{"promptPrefix", ValueType::String}});
    record.setResultSubType(findByCode<ResultSubType>(element, "resultSubTypeCode", context, problems));
    record.setTopic(findByCode<Topic>(element, "topicCode", context, problems));
    return problems;
}

// Problems are ordered as id, then the six fields, then topic. The topic must already exist in the
// context under "topicCode".
Problems ReferenceDataReader::setSkillAttributes(Skill& record, const Element& element, const Context& context)
{
    Problems problems;
    setEntityIdFromId(record, element, problems);
    const Problems fields = setFields(record, element,
                                      {{"name", ValueType::String},
                                       {"code", ValueType::String},
                                       {"lastNAnswerToConsider", ValueType::Integer},
                                       {"minAccuracy", ValueType::Number},
                                       {"minCorrectAnswers", ValueType::Integer},
                                       {"percentageCorrectAnswerPerPlay", ValueType::Number}});
    problems.insert(problems.end(), fields.begin(), fields.end());
    record.setTopic(findByCode<Topic>(element, "topicCode", context, problems));
    return problems;
}

// Grades carry an entityId from "id" plus code and name, and no relations.
Problems ReferenceDataReader::setGradeAttributes(Grade& record, const Element& element)
{
    Problems problems;
    setEntityIdFromId(record, element, problems);
    const Problems fields = setFields(record, element, kCodeAndName);
    problems.insert(problems.end(), fields.begin(), fields.end());
    return problems;
}

// The common fields are copied and the kind's own are appended, so the kind's keys are set last.
// Without linkSkill, setSkill is never called, so the record's current skill is kept rather than
// cleared.
Problems ReferenceDataReader::setSkillTypeAttributes(SkillType& record, const SkillTypeKind& kind,
                                                     const Element& element, const Context& context, bool linkSkill)
{
    Problems problems;
    setEntityIdFromId(record, element, problems);
    std::vector<Field> fields = kSkillTypeFields;
    fields.insert(fields.end(), kind.ownFields.begin(), kind.ownFields.end());
    const Problems values = setFields(record, element, fields);
    problems.insert(problems.end(), values.begin(), values.end());
    if (linkSkill) {
        record.setSkill(findById<Skill>(element, "skillId", context, problems));
    }
    return problems;
}

// Problems collect in a local vector and are appended only when a pointer is given. An unknown
// grade still lets the skills be read. A missing "skillIds" gives one problem and no skills. A
// repeated id is pushed each time, so it appears twice.
ReferenceDataReader::GradeSkills ReferenceDataReader::readGradeSkill(const Element& element, const Context& context,
                                                                     Problems* problems)
{
    Problems found;
    GradeSkills result;
    result.grade = findById<Grade>(element, "id", context, found);
    const auto ids = integerArray(element, "skillIds");
    if (!ids) {
        found.push_back("key \"skillIds\": missing or not an array of integers");
    }
    for (const std::int32_t id : ids.value_or(std::vector<std::int32_t>())) {
        if (auto skill = Skill::findByEntityId(id, context)) {
            result.skills.push_back(std::move(skill));
        } else {
            found.push_back("key \"skillIds\": no Skill with id " + std::to_string(id));
        }
    }
    if (problems) {
        problems->insert(problems->end(), found.begin(), found.end());
    }
    return result;
}

// A missing or unknown "id" leaves skillType null. The parallels are still resolved, and with no
// id the self-comparison with the empty optional is always false. For example, id 5 with
// parallelIds [5, 7, 99], where no 99 exists, gives parallels [7] and two problems.
ReferenceDataReader::SkillTypeParallels
ReferenceDataReader::readSkillTypeParallel(const Element& element, const Context& context, Problems* problems)
{
    Problems found;
    SkillTypeParallels result;
    const auto id = integerValue(element, "id");
    result.skillType = id ? SkillType::findByEntityId(*id, context) : nullptr;
    if (!result.skillType) {
        found.push_back("key \"id\": names no skill type");
    }
    const auto ids = integerArray(element, "parallelIds");
    if (!ids) {
        found.push_back("key \"parallelIds\": missing or not an array of integers");
    }
    for (const std::int32_t parallelId : ids.value_or(std::vector<std::int32_t>())) {
        auto parallel = SkillType::findByEntityId(parallelId, context);
        if (!parallel || parallelId == id) {
            found.push_back("parallel id " + std::to_string(parallelId) + " names no other skill type");
        } else {
            result.parallels.push_back(std::move(parallel));
        }
    }
    if (problems) {
        problems->insert(problems->end(), found.begin(), found.end());
    }
    return result;
}

// The typed reads only delegate; the rules for integers, numbers, strings and flags live in
// ReferenceDataElements.
std::optional<std::int32_t> ReferenceDataReader::integerValue(const Element& element, const char* key)
{
    return ReferenceDataElements::integerValue(element, key);
}

std::optional<double> ReferenceDataReader::numberValue(const Element& element, const char* key)
{
    return ReferenceDataElements::numberValue(element, key);
}

std::optional<std::string> ReferenceDataReader::stringValue(const Element& element, const char* key)
{
    return ReferenceDataElements::stringValue(element, key);
}

std::optional<bool> ReferenceDataReader::flagValue(const Element& element, const char* key)
{
    return ReferenceDataElements::flagValue(element, key);
}

std::optional<std::vector<std::int32_t>> ReferenceDataReader::integerArray(const Element& element, const char* key)
{
    return ReferenceDataElements::integerArray(element, key);
}

// The value is written even when it is null. A missing or mistyped key therefore overwrites any
// earlier value of that attribute, which also holds when an update rewrites an existing record.
// Fields are set in list order, one problem per failing key.
Problems ReferenceDataReader::setFields(ManagedObject& record, const Element& element, const std::vector<Field>& fields)
{
    Problems problems;
    for (const Field& field : fields) {
        StoreValue value;
        switch (field.type) {
        case ValueType::Integer:
            value = integerValue(element, field.key);
            break;
        case ValueType::Number:
            value = numberValue(element, field.key);
            break;
        case ValueType::String:
            value = stringValue(element, field.key);
            break;
        case ValueType::Flag:
            value = flagValue(element, field.key);
            break;
        }
        if (value.isNull()) {
            problems.push_back(std::string("key \"") + field.key + "\": missing or not " + typeName(field.type));
        }
        // The file's "id" is the record's entityId.
        const std::string attribute = std::string(field.key) == "id" ? "entityId" : field.key;
        record.setValueForKey(attribute, value);
    }
    return problems;
}

} // namespace quorvane
