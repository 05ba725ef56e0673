#pragma once
// Reads the curriculum's reference-data files: JSON arrays of objects, one
// object a record, at "Assets/json/referenceData/<folder>/<file>.json". It
// knows each file's keys, the attribute each fills and how a record's
// references (codes and ids) are found; what to do with the records (add or
// update, entityIds, saves) is its callers' business: the seed-store builder
// and the version migrations' importer. Stateless.
//
// A key that is missing, null or of the wrong type leaves its attribute
// without a value; a reference that names no record leaves the relation
// empty. Either is reported as a problem, which callers log or refuse.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace quorvane {

class Domain;
class Grade;
class ManagedObject;
class ManagedObjectContext;
class ResultSubType;
class ResultType;
class Skill;
class SkillType;
class Topic;
class TopicResultSubType;

class ReferenceDataReader {
public:
    using Element = nlohmann::json;
    using Context = std::shared_ptr<ManagedObjectContext>;
    using Problems = std::vector<std::string>;

    // Each data-version folder lies here, one file per name.
    static constexpr const char* kFolder = "Assets/json/referenceData";
    static constexpr const char* kDomainFile = "domain";
    static constexpr const char* kResultTypeFile = "resultType";
    static constexpr const char* kResultSubTypeFile = "resultSubType";
    static constexpr const char* kTopicFile = "topic";
    static constexpr const char* kTopicResultSubTypeFile = "topicResultSubType";
    static constexpr const char* kSkillFile = "skill";
    static constexpr const char* kGradeFile = "grade";
    static constexpr const char* kGradeSkillFile = "gradeSkill";
    // Our own file of parallel links: "id" and "parallelIds" per element.
    static constexpr const char* kSkillTypeParallelFile = "skillTypeParallel";

    // The kinds of value a key holds.
    enum class ValueType { Integer, Number, String, Flag };
    struct Field {
        const char* key;
        ValueType type;
    };

    // One of the nine skill-type files: "skillType<Kind>" fills the entity
    // "SkillType<Kind>" with the common keys and the kind's own.
    struct SkillTypeKind {
        std::string fileName;
        std::string entityName;
        std::vector<Field> ownFields;
    };
    static const std::vector<SkillTypeKind>& skillTypeKinds();
    // The kind whose file has that name ("skillTypeFactor"), or null.
    static const SkillTypeKind* skillTypeKind(const std::string& fileName);

    // The file's location under a bundle root.
    static std::filesystem::path pathFor(const std::filesystem::path& bundleRoot, const std::string& folder,
                                         const std::string& fileName);
    // The elements of the file in the game's bundle, in file order.
    static std::vector<Element> fetchJson(const std::string& fileName, const std::string& folder);
    // The elements of a file: the objects of its top-level array. A missing
    // or unreadable file, text that is not JSON or a top level that is not an
    // array yields none, with the reason in `problems`; elements that are not
    // objects are skipped and reported.
    static std::vector<Element> readElements(const std::filesystem::path& path, Problems* problems = nullptr);

    // Fill a record's attributes and relations from one element of its file.
    static Problems setDomainAttributes(Domain& record, const Element& element);
    static Problems setResultTypeAttributes(ResultType& record, const Element& element);
    static Problems setResultSubTypeAttributes(ResultSubType& record, const Element& element, const Context& context);
    static Problems setTopicAttributes(Topic& record, const Element& element, const Context& context);
    static Problems setTopicResultSubTypeAttributes(TopicResultSubType& record, const Element& element,
                                                    const Context& context);
    // Also sets entityId from "id".
    static Problems setSkillAttributes(Skill& record, const Element& element, const Context& context);
    static Problems setGradeAttributes(Grade& record, const Element& element);
    // The common keys (entityId from "id"), the kind's own and, with
    // `linkSkill`, the skill named by "skillId".
    static Problems setSkillTypeAttributes(SkillType& record, const SkillTypeKind& kind, const Element& element,
                                           const Context& context, bool linkSkill);

    // One element of gradeSkill: the grade named by "id" and the skills
    // named by "skillIds" (ids that name no skill are left out, reported).
    struct GradeSkills {
        std::shared_ptr<Grade> grade;
        std::vector<std::shared_ptr<Skill>> skills;
    };
    static GradeSkills readGradeSkill(const Element& element, const Context& context, Problems* problems = nullptr);

    // One element of skillTypeParallel: the skill type named by "id" and the
    // other skill types named by "parallelIds" (ids that name none, or the
    // skill type itself, are left out, reported).
    struct SkillTypeParallels {
        std::shared_ptr<SkillType> skillType;
        std::vector<std::shared_ptr<SkillType>> parallels;
    };
    static SkillTypeParallels readSkillTypeParallel(const Element& element, const Context& context,
                                                    Problems* problems = nullptr);

    // Typed reads of one key; nullopt when missing, null or of another type
    // (an integer must fit 32 bits; a flag is true, false, 1 or 0).
    static std::optional<std::int32_t> integerValue(const Element& element, const char* key);
    static std::optional<double> numberValue(const Element& element, const char* key);
    static std::optional<std::string> stringValue(const Element& element, const char* key);
    static std::optional<bool> flagValue(const Element& element, const char* key);
    // The integers of an array of integers; nullopt when it is not one.
    static std::optional<std::vector<std::int32_t>> integerArray(const Element& element, const char* key);

    // Sets each field's attribute (named as the key) from the element.
    static Problems setFields(ManagedObject& record, const Element& element, const std::vector<Field>& fields);
};

} // namespace quorvane
