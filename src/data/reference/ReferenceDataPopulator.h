#pragma once
// Writes the reference-data files of one data-version folder into the store,
// one operation per file and form, plus two re-links of existing rows and a
// Scene builder. Used only by the version migrations, which choose the
// folders; stateless, one shared instance for the process.
//
// Lenient by design: a missing or unreadable file imports nothing, a missing
// key leaves its attribute without a value and a reference that names no row
// leaves the relation empty (each logged). Every element is saved on its own.
#include <cstdint>
#include <memory>
#include <string>

#include "data/reference/GradeVsSkills.h"
#include "data/reference/ReferenceDataReader.h"

namespace quorvane {

class ManagedObjectContext;
class Scene;

class ReferenceDataPopulator {
public:
    using Context = std::shared_ptr<ManagedObjectContext>;

    // The codes that the re-links of existing rows look up.
    static constexpr const char* kArithmeticDomainCode = "ARITHMETIC";
    static constexpr const char* kEqualToResultSubTypeCode = "EQLT";

    static ReferenceDataPopulator& defaultPopulator();

    // Add forms: one new row per element. Domains, result types, result
    // subtypes and topics are numbered after the largest entityId; the
    // others take the element's "id".
    void addDomainData(const Context& context, const std::string& version);
    void addResultTypeData(const Context& context, const std::string& version);
    void addResultSubTypeData(const Context& context, const std::string& version);
    void addTopicData(const Context& context, const std::string& version);
    void addSkillData(const Context& context, const std::string& version);
    void addGradeData(const Context& context, const std::string& version);
    void addSkillTypeMultipleData(const Context& context, const std::string& version);
    void addSkillTypeFactorData(const Context& context, const std::string& version);
    void addSkillTypePrimeData(const Context& context, const std::string& version);
    void addSkillTypeAdditionWithMultipleOf(const Context& context, const std::string& version);
    void addSkillTypeSubtractionByMultipleOf(const Context& context, const std::string& version);

    // Update forms: rewrite the row that the element names (a topic by
    // "code", a skill or skill type by "id"); an element naming no row
    // changes nothing. Only the addition kind sets its skill again.
    void updateTopicData(const Context& context, const std::string& version);
    void updateSkillData(const Context& context, const std::string& version);
    void updateSkillTypeAddition(const Context& context, const std::string& version);
    void updateSkillTypeSubtraction(const Context& context, const std::string& version);
    void updateSkillTypeMultiplication(const Context& context, const std::string& version);
    void updateSkillTypeDivision(const Context& context, const std::string& version);
    // The shared procedures of both forms.
    void addOrUpdateTopicData(const Context& context, const std::string& version, bool isAdd);
    void addOrUpdateSkillData(const Context& context, const std::string& version, bool isAdd);

    // Adds the prompts whose result subtype and topic are not linked yet;
    // existing prompts keep their text.
    void addIfNotExistsTopicResultSubTypeData(const Context& context, const std::string& version);
    // Links the skills of each element to its grade (nothing twice, nothing
    // removed) and answers the grade-to-skills map.
    GradeVsSkills addGradeSkill(const Context& context, const std::string& version);
    // The same map, writing nothing.
    GradeVsSkills fetchGradeSkill(const Context& context, const std::string& version);
    // Links skill types of our own file "skillTypeParallel" as parallels
    // (nothing twice, nothing removed), so that skill types added by a
    // migration get the parallels that a fresh installation's seed has.
    void addSkillTypeParallelData(const Context& context, const std::string& version);

    // Gives every topic the domain "ARITHMETIC" and saves once; nothing
    // changes while that domain is missing.
    void updateTopicData(const Context& context);
    // Gives every play the result subtype "EQLT" and saves once; nothing
    // changes while that subtype is missing.
    void updateGamePlay(const Context& context);

    // A new Scene row with those values, not saved.
    std::shared_ptr<Scene> addScene(const Context& context, std::int32_t entityId, const std::string& sceneName,
                                    std::int32_t sequence, const std::string& sceneType, const std::string& act,
                                    const std::string& world);

private:
    ReferenceDataPopulator() = default;

    void addSkillTypeData(const Context& context, const std::string& version, const std::string& fileName);
    void updateSkillTypeData(const Context& context, const std::string& version, const std::string& fileName,
                             bool linkSkill);
    GradeVsSkills readGradeSkill(const Context& context, const std::string& version, bool link);
};

} // namespace quorvane
