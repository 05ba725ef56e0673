/*
 * Creates and updates the store's reference-data records from versioned JSON files, one file per
 * record kind, in the context the caller passes. Each file's elements come from
 * ReferenceDataReader, which also fills a record's attributes and returns the problems it met. The
 * local helpers then log those problems and save the context after every element. Add paths create
 * new rows: most are numbered through addNumbered, while others leave the id to the reader or to
 * the caller. Update paths find existing rows by the element's "code" or "id" and skip, with a
 * warning, any they cannot find. The grade-skill reads also return a GradeVsSkills map, and a few
 * repair methods point every topic or play at one fixed record.
 */
#include "data/reference/ReferenceDataPopulator.h"

#include <algorithm>
#include <set>

#include <spdlog/spdlog.h>

#include "data/model/Domain.h"
#include "data/model/GamePlay.h"
#include "data/model/Grade.h"
#include "data/model/ResultSubType.h"
#include "data/model/ResultType.h"
#include "data/model/Scene.h"
#include "data/model/Skill.h"
#include "data/model/SkillType.h"
#include "data/model/Topic.h"
#include "data/model/TopicResultSubType.h"
#include "data/services/AnalyticsSink.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/KeyPath.h"
#include "platform/store/ManagedObjectContext.h"

namespace quorvane {

namespace {
using Element = ReferenceDataReader::Element;
using Elements = std::vector<Element>;
using Problems = ReferenceDataReader::Problems;
using Context = ReferenceDataPopulator::Context;

// Category, action and label of the web-analytics event sent once for each topic-result prompt
// that had to be created because the store lacked it.
constexpr const char* kAnalyticsCategory = "Migration";
constexpr const char* kAnalyticsAction = "MissingData";
constexpr const char* kAnalyticsLabel = "TopicResultSubType";

Elements fetchJson(const std::string& fileName, const std::string& version)
{
    // The whole element list is logged at debug level as one JSON array, which can be long for
    // large files.
    Elements elements = ReferenceDataReader::fetchJson(fileName, version);
    spdlog::debug("Imported References: {}", nlohmann::json(elements).dump());
    return elements;
}

void saveReferenceData(const Context& context)
{
    std::string error;
    // A failed save is only logged, and the import carries on with the next element. Callers get
    // no error.
    if (!context->save(&error)) {
        spdlog::error("Whoops, couldn't save: {}", error);
    }
}

// The importer checks nothing beyond what the reader reports, and goes on.
void finishElement(const Context& context, const std::string& version, const std::string& fileName, std::size_t index,
                   const Problems& problems)
{
    for (const auto& problem : problems) {
        spdlog::warn("Reference data {}/{} element {}: {}", version, fileName, index, problem);
    }
    // Saving after each element means a failure later in a file leaves the earlier elements' rows
    // saved.
    saveReferenceData(context);
}

// One new row per element, numbered after the largest entityId saved or not:
// counting rows instead would repeat an id once a row has been deleted.
template <class T, class Fill>
void addNumbered(const Context& context, const std::string& version, const std::string& fileName, Fill fill)
{
    const Elements elements = fetchJson(fileName, version);
    for (std::size_t index = 0; index < elements.size(); ++index) {
        // The id is taken before the new record exists. The previous elements' rows are already
        // pending in the context, so each new row is numbered after them.
        const std::int32_t entityId = T::nextEntityIdAfterPendingInContext(context);
        auto record = T::createManagedObjectInContext(context);
        if (!record) {
            // A failed creation ends the whole file, so the elements after it are neither read nor
            // reported.
            return;
        }
        record->setEntityId(entityId);
        // The fill callback returns the reader's problems for this element, which are logged
        // before the save.
        finishElement(context, version, fileName, index, fill(*record, elements[index]));
    }
}

// The row of exactly that entity (not one of its kinds' siblings) with the id.
std::shared_ptr<SkillType> findSkillTypeOfKind(const ReferenceDataReader::SkillTypeKind& kind, std::int32_t entityId,
                                               const Context& context)
{
    const auto rows = context->executeFetchRequest(
        FetchRequest{kind.entityName, key(SkillType::kEntityIdAttribute) == entityId, {}, 1});
    if (!rows || rows->empty()) {
        return nullptr;
    }
    // Null when the fetched row is not a SkillType.
    return std::dynamic_pointer_cast<SkillType>(rows->front());
}

// The skills as a set: each once, by ascending entityId.
std::vector<std::shared_ptr<Skill>> asSet(std::vector<std::shared_ptr<Skill>> skills)
{
    // A skill without an entityId sorts as 0.
    const auto idOf = [](const std::shared_ptr<Skill>& skill) { return skill->entityId().value_or(0); };
    std::sort(skills.begin(), skills.end(), [&](const auto& a, const auto& b) { return idOf(a) < idOf(b); });
    // std::unique drops only a pointer equal to the one before it; sorting by id is what brings a
    // repeated record's copies together.
    skills.erase(std::unique(skills.begin(), skills.end(), [&](const auto& a, const auto& b) { return a == b; }),
                 skills.end());
    return skills;
}

template <class Record>
bool contains(const std::vector<std::shared_ptr<Record>>& rows, const std::shared_ptr<Record>& row)
{
    // Compares pointers, so it asks whether this very record is in the list, not an equal one.
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}
} // namespace

ReferenceDataPopulator& ReferenceDataPopulator::defaultPopulator()
{
    // A function-local static, built on first use and shared by every caller.
    static ReferenceDataPopulator instance;
    return instance;
}

void ReferenceDataPopulator::addDomainData(const Context& context, const std::string& version)
{
    addNumbered<Domain>(context, version, ReferenceDataReader::kDomainFile, [](Domain& record, const Element& element) {
        return ReferenceDataReader::setDomainAttributes(record, element);
    });
}

void ReferenceDataPopulator::addResultTypeData(const Context& context, const std::string& version)
{
    addNumbered<ResultType>(context, version, ReferenceDataReader::kResultTypeFile,
                            [](ResultType& record, const Element& element) {
                                return ReferenceDataReader::setResultTypeAttributes(record, element);
                            });
}

void ReferenceDataPopulator::addResultSubTypeData(const Context& context, const std::string& version)
{
    addNumbered<ResultSubType>(context, version, ReferenceDataReader::kResultSubTypeFile,
                               [&](ResultSubType& record, const Element& element) {
                                   // The context is captured so the reader can look up the related
                                   // records the element names.
                                   return ReferenceDataReader::setResultSubTypeAttributes(record, element, context);
                               });
}

void ReferenceDataPopulator::addTopicData(const Context& context, const std::string& version)
{
    addOrUpdateTopicData(context, version, true);
}

void ReferenceDataPopulator::updateTopicData(const Context& context, const std::string& version)
{
    addOrUpdateTopicData(context, version, false);
}

void ReferenceDataPopulator::addOrUpdateTopicData(const Context& context, const std::string& version, bool isAdd)
{
    const auto fill = [&](Topic& record, const Element& element) {
        return ReferenceDataReader::setTopicAttributes(record, element, context);
    };
    if (isAdd) {
        // Adding numbers new topics like the other numbered kinds; updating, below, matches topics
        // by code instead.
        addNumbered<Topic>(context, version, ReferenceDataReader::kTopicFile, fill);
        return;
    }
    const Elements elements = fetchJson(ReferenceDataReader::kTopicFile, version);
    for (std::size_t index = 0; index < elements.size(); ++index) {
        const auto code = ReferenceDataReader::stringValue(elements[index], "code");
        const auto record =
            code ? Topic::fetchUniqueWithPredicate(key(Topic::Attributes::code) == *code, context) : nullptr;
        if (!record) {
            spdlog::warn("Reference data {}/{} element {}: no topic to update", version,
                         ReferenceDataReader::kTopicFile, index);
            continue;
        }
        finishElement(context, version, ReferenceDataReader::kTopicFile, index, fill(*record, elements[index]));
    }
}

void ReferenceDataPopulator::addSkillData(const Context& context, const std::string& version)
{
    addOrUpdateSkillData(context, version, true);
}

void ReferenceDataPopulator::updateSkillData(const Context& context, const std::string& version)
{
    addOrUpdateSkillData(context, version, false);
}

void ReferenceDataPopulator::addOrUpdateSkillData(const Context& context, const std::string& version, bool isAdd)
{
    const Elements elements = fetchJson(ReferenceDataReader::kSkillFile, version);
    for (std::size_t index = 0; index < elements.size(); ++index) {
        std::shared_ptr<Skill> record;
        if (isAdd) {
            // Unlike addNumbered, no entityId is set here. A failed creation skips only this
            // element, logged with the same warning as a skill not found for update.
            record = Skill::createManagedObjectInContext(context);
        } else if (const auto id = ReferenceDataReader::integerValue(elements[index], "id")) {
            // Updating looks the skill up by the element's "id".
            record = Skill::findByEntityId(*id, context);
        }
        if (!record) {
            spdlog::warn("Reference data {}/{} element {}: no skill to update", version,
                         ReferenceDataReader::kSkillFile, index);
            continue;
        }
        finishElement(context, version, ReferenceDataReader::kSkillFile, index,
                      ReferenceDataReader::setSkillAttributes(*record, elements[index], context));
    }
}

void ReferenceDataPopulator::addGradeData(const Context& context, const std::string& version)
{
    const Elements elements = fetchJson(ReferenceDataReader::kGradeFile, version);
    for (std::size_t index = 0; index < elements.size(); ++index) {
        // No entityId is set here either, and a failed creation ends the file, as in addNumbered.
        auto record = Grade::createManagedObjectInContext(context);
        if (!record) {
            return;
        }
        finishElement(context, version, ReferenceDataReader::kGradeFile, index,
                      ReferenceDataReader::setGradeAttributes(*record, elements[index]));
    }
}

void ReferenceDataPopulator::addSkillTypeMultipleData(const Context& context, const std::string& version)
{
    // The file name doubles as the key that selects the skill-type kind, and so the entity to
    // create.
    addSkillTypeData(context, version, "skillTypeMultiple");
}

void ReferenceDataPopulator::addSkillTypeFactorData(const Context& context, const std::string& version)
{
    addSkillTypeData(context, version, "skillTypeFactor");
}

void ReferenceDataPopulator::addSkillTypePrimeData(const Context& context, const std::string& version)
{
    addSkillTypeData(context, version, "skillTypePrime");
}

void ReferenceDataPopulator::addSkillTypeAdditionWithMultipleOf(const Context& context, const std::string& version)
{
    addSkillTypeData(context, version, "skillTypeAdditionWithMultipleOf");
}

void ReferenceDataPopulator::addSkillTypeSubtractionByMultipleOf(const Context& context, const std::string& version)
{
    addSkillTypeData(context, version, "skillTypeSubtractionByMultipleOf");
}

void ReferenceDataPopulator::updateSkillTypeAddition(const Context& context, const std::string& version)
{
    // Only the addition update passes true for the last argument of setSkillTypeAttributes. The
    // other updates pass false, and every add passes true.
    updateSkillTypeData(context, version, "skillTypeAddition", true);
}

void ReferenceDataPopulator::updateSkillTypeSubtraction(const Context& context, const std::string& version)
{
    updateSkillTypeData(context, version, "skillTypeSubtraction", false);
}

void ReferenceDataPopulator::updateSkillTypeMultiplication(const Context& context, const std::string& version)
{
    updateSkillTypeData(context, version, "skillTypeMultiplication", false);
}

void ReferenceDataPopulator::updateSkillTypeDivision(const Context& context, const std::string& version)
{
    updateSkillTypeData(context, version, "skillTypeDivision", false);
}

void ReferenceDataPopulator::addSkillTypeData(const Context& context, const std::string& version,
                                              const std::string& fileName)
{
    const auto* kind = ReferenceDataReader::skillTypeKind(fileName);
    // An unknown file name finds no kind, and the call returns without reading the file or logging
    // anything.
    if (!kind) {
        return;
    }
    const Elements elements = fetchJson(fileName, version);
    for (std::size_t index = 0; index < elements.size(); ++index) {
        // The record is inserted under the kind's own entity name. A failed insert, or a row that
        // is not a SkillType, ends the file.
        auto record = std::dynamic_pointer_cast<SkillType>(context->insertNewObject(kind->entityName));
        if (!record) {
            return;
        }
        finishElement(context, version, fileName, index,
                      ReferenceDataReader::setSkillTypeAttributes(*record, *kind, elements[index], context, true));
    }
}

void ReferenceDataPopulator::updateSkillTypeData(const Context& context, const std::string& version,
                                                 const std::string& fileName, bool linkSkill)
{
    const auto* kind = ReferenceDataReader::skillTypeKind(fileName);
    if (!kind) {
        return;
    }
    const Elements elements = fetchJson(fileName, version);
    for (std::size_t index = 0; index < elements.size(); ++index) {
        // Rows to update are matched by the element's "id" within that kind's entity only.
        const auto id = ReferenceDataReader::integerValue(elements[index], "id");
        const auto record = id ? findSkillTypeOfKind(*kind, *id, context) : nullptr;
        if (!record) {
            spdlog::warn("Reference data {}/{} element {}: no {} to update", version, fileName, index,
                         kind->entityName);
            continue;
        }
        finishElement(context, version, fileName, index,
                      ReferenceDataReader::setSkillTypeAttributes(*record, *kind, elements[index], context, linkSkill));
    }
}

void ReferenceDataPopulator::addIfNotExistsTopicResultSubTypeData(const Context& context, const std::string& version)
{
    const std::string fileName = ReferenceDataReader::kTopicResultSubTypeFile;
    const Elements elements = fetchJson(fileName, version);
    for (std::size_t index = 0; index < elements.size(); ++index) {
        const Element& element = elements[index];
        const auto resultSubTypeCode = ReferenceDataReader::stringValue(element, "resultSubTypeCode");
        const auto topicCode = ReferenceDataReader::stringValue(element, "topicCode");
        // Without both codes the existence test cannot tell anything, and the
        // row would be a prompt of nothing.
        if (!resultSubTypeCode || !topicCode) {
            spdlog::warn("Reference data {}/{} element {}: a prompt needs resultSubTypeCode and topicCode", version,
                         fileName, index);
            continue;
        }
        // The existence test goes through both relationships and compares the linked subtype's
        // code and the linked topic's code.
        if (TopicResultSubType::fetchUniqueWithPredicate(
                key(TopicResultSubType::Relationships::resultSubType, ResultSubType::Attributes::code)
                        == *resultSubTypeCode
                    && key(TopicResultSubType::Relationships::topic, Topic::Attributes::code) == *topicCode,
                context)) {
            spdlog::info("Found existing TopicResultSubType for ResultSubTypeCode: {} and TopicCode: {}",
                         *resultSubTypeCode, *topicCode);
            // An existing prompt is left as it is: this path only adds missing prompts and never
            // updates them.
            continue;
        }
        spdlog::info("Could not find existing TopicResultSubType for ResultSubTypeCode: {} and TopicCode: {} -- "
                     "CREATING NEW",
                     *resultSubTypeCode, *topicCode);
        // The analytics event is sent before creation, so it is also sent when the creation that
        // follows fails.
        AnalyticsSink::current().logAnalyticsEventWithCategory(kAnalyticsCategory, kAnalyticsAction, kAnalyticsLabel);
        // Numbered before creation, as in addNumbered.
        const std::int32_t entityId = TopicResultSubType::nextEntityIdAfterPendingInContext(context);
        auto record = TopicResultSubType::createManagedObjectInContext(context);
        if (!record) {
            return;
        }
        record->setEntityId(entityId);
        finishElement(context, version, fileName, index,
                      ReferenceDataReader::setTopicResultSubTypeAttributes(*record, element, context));
    }
}

GradeVsSkills ReferenceDataPopulator::addGradeSkill(const Context& context, const std::string& version)
{
    // Reads the grade-skill file and also links each listed skill to its grade.
    return readGradeSkill(context, version, true);
}

GradeVsSkills ReferenceDataPopulator::fetchGradeSkill(const Context& context, const std::string& version)
{
    // The same reading without linking or saving: only the map is built and the problems logged.
    return readGradeSkill(context, version, false);
}

GradeVsSkills ReferenceDataPopulator::readGradeSkill(const Context& context, const std::string& version, bool link)
{
    GradeVsSkills gradeVsSkills;
    const std::string fileName = ReferenceDataReader::kGradeSkillFile;
    const Elements elements = fetchJson(fileName, version);
    for (std::size_t index = 0; index < elements.size(); ++index) {
        Problems problems;
        const auto links = ReferenceDataReader::readGradeSkill(elements[index], context, &problems);
        const auto code = links.grade ? links.grade->code() : std::nullopt;
        // An element whose grade is missing or has no code is left out of the map. Its problems
        // are logged and nothing is saved for it.
        if (!code) {
            problems.push_back("the grade has no code");
            for (const auto& problem : problems) {
                spdlog::warn("Reference data {}/{} element {}: {}", version, fileName, index, problem);
            }
            continue;
        }
        const auto skills = asSet(links.skills);
        // A later element with the same grade code replaces the earlier entry rather than merging
        // with it. Two elements for one grade, listing skills 1,2 and then 3, leave {3} in the
        // map, though in linking mode all three get linked.
        gradeVsSkills[*code] = skills;
        if (!link) {
            for (const auto& problem : problems) {
                spdlog::warn("Reference data {}/{} element {}: {}", version, fileName, index, problem);
            }
            continue;
        }
        // The grade's links are read once. asSet has removed duplicates, so no skill is added
        // twice within the loop. Links already on the grade are kept, even when the file no longer
        // lists them.
        const auto linked = links.grade->skills();
        for (const auto& skill : skills) {
            if (!contains(linked, skill)) {
                links.grade->addSkillsObject(skill);
            }
        }
        finishElement(context, version, fileName, index, problems);
    }
    return gradeVsSkills;
}

void ReferenceDataPopulator::addSkillTypeParallelData(const Context& context, const std::string& version)
{
    const std::string fileName = ReferenceDataReader::kSkillTypeParallelFile;
    const Elements elements = fetchJson(fileName, version);
    for (std::size_t index = 0; index < elements.size(); ++index) {
        Problems problems;
        const auto links = ReferenceDataReader::readSkillTypeParallel(elements[index], context, &problems);
        // When the element's skill type is not found nothing is linked, yet its problems are still
        // logged and the context saved.
        if (links.skillType) {
            const auto linked = links.skillType->myParallelSkillTypes();
            for (const auto& parallel : links.parallels) {
                if (!contains(linked, parallel)) {
                    // Links are only added, never removed; a parallel already linked is left
                    // alone.
                    links.skillType->addMyParallelSkillTypesObject(parallel);
                }
            }
        }
        finishElement(context, version, fileName, index, problems);
    }
}

void ReferenceDataPopulator::updateTopicData(const Context& context)
{
    // Every topic is moved to the one domain with this code.
    const auto domain =
        Domain::fetchUniqueWithPredicate(key(Domain::Attributes::code) == kArithmeticDomainCode, context);
    if (!domain) {
        // Without that domain no topic changes and nothing is saved.
        spdlog::error("No domain {}: the topics keep their domains", kArithmeticDomainCode);
        return;
    }
    // No predicate and no sort, with 0 as the last argument; each topic the fetch returns gets the
    // domain.
    for (const auto& topic : Topic::fetchWithPredicate(std::nullopt, std::optional<SortDescriptor>(), context, 0)) {
        topic->setDomain(domain);
    }
    saveReferenceData(context);
}

void ReferenceDataPopulator::updateGamePlay(const Context& context)
{
    // Every game play gets the one result subtype with this code, in the same way the topics get
    // their domain above.
    const auto subType = ResultSubType::fetchUniqueWithPredicate(
        key(ResultSubType::Attributes::code) == kEqualToResultSubTypeCode, context);
    if (!subType) {
        // Without that subtype no play changes and nothing is saved.
        spdlog::error("No result subtype {}: the plays keep theirs", kEqualToResultSubTypeCode);
        return;
    }
    for (const auto& play : GamePlay::fetchWithPredicate(std::nullopt, std::optional<SortDescriptor>(), context, 0)) {
        play->setResultSubType(subType);
    }
    saveReferenceData(context);
}

std::shared_ptr<Scene> ReferenceDataPopulator::addScene(const Context& context, std::int32_t entityId,
                                                        const std::string& sceneName, std::int32_t sequence,
                                                        const std::string& sceneType, const std::string& act,
                                                        const std::string& world)
{
    // The scene is created and filled but not saved; saving is left to the caller. Null when
    // creation fails.
    auto scene = Scene::createManagedObjectInContext(context);
    if (!scene) {
        return nullptr;
    }
    scene->setEntityId(entityId);
    scene->setName(sceneName);
    scene->setSequence(sequence);
    scene->setType(sceneType);
    scene->setAct(act);
    scene->setWorld(world);
    return scene;
}

} // namespace quorvane
