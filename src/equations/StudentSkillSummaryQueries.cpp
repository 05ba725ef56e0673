/*
 * Answers the skill-type choice's questions by building store predicates over a learner's
 * StudentSkillSummary rows and reducing the fetched summaries to their skill types. Key paths run
 * from a summary through its skill type, skill and topic to the topic's category, subcategory and
 * domain. The board search is layered. findMatchingSkillTypesFor calls populateMatchingSkillType
 * once allowing the tested type's own subcategory and, if that comes up short, once excluding it.
 * Each call walks unfinished then finished statuses through findMatchingSkillTypesByStatusFor,
 * which filters in the store and then by the answer.
 */
#include "equations/StudentSkillSummaryQueries.h"

#include <algorithm>
#include <set>

#include <spdlog/spdlog.h>

#include "data/model/Domain.h"
#include "data/model/RecordStatus.h"
#include "data/model/Skill.h"
#include "data/model/SkillType.h"
#include "data/model/Student.h"
#include "data/model/StudentDomain.h"
#include "data/model/StudentSkillSummary.h"
#include "data/model/Topic.h"
#include "equations/SkillTypeValues.h"
#include "platform/store/KeyPath.h"
#include "platform/store/SortDescriptor.h"

namespace quorvane {

namespace {

using SkillTypes = StudentSkillSummaryQueries::SkillTypes;

// Null at any missing link, so a skill type without a skill or topic reads as having no topic; the
// search below then compares candidates against an empty category and domain.
std::shared_ptr<Topic> topicOf(const std::shared_ptr<SkillType>& skillType)
{
    const auto skill = skillType ? skillType->skill() : nullptr;
    return skill ? skill->topic() : nullptr;
}

// An absent subcategory becomes nullopt, which the subcategory set below treats as a value of its
// own, so two types without one count as sharing a subcategory.
std::optional<std::string> subCategoryOf(const std::shared_ptr<SkillType>& skillType)
{
    const auto topic = topicOf(skillType);
    return topic ? topic->subCategory() : std::nullopt;
}

// Keeps the summaries' order but drops summaries with no skill type, so the result can be shorter
// than the fetch.
SkillTypes skillTypesOf(const std::vector<std::shared_ptr<StudentSkillSummary>>& summaries)
{
    SkillTypes skillTypes;
    skillTypes.reserve(summaries.size());
    for (const auto& summary : summaries) {
        if (auto skillType = summary->skillType()) {
            skillTypes.push_back(std::move(skillType));
        }
    }
    return skillTypes;
}

// Sequence first, with entityId breaking ties, so types of equal sequence still come out in a
// fixed order; the first in this order is the "minimum" below.
std::vector<SortDescriptor> bySequenceThenEntityId()
{
    return {SortDescriptor(key(StudentSkillSummary::Relationships::skillType, SkillType::Attributes::sequence)),
            SortDescriptor(key(StudentSkillSummary::Relationships::skillType, SkillType::kEntityIdAttribute))};
}

} // namespace

std::vector<std::string> StudentSkillSummaryQueries::unfinishedStatuses()
{
    return {RecordStatus::IN_PROGRESS, RecordStatus::NOT_STARTED};
}

std::vector<std::string> StudentSkillSummaryQueries::finishedStatuses()
{
    return {RecordStatus::COMPLETED};
}

std::shared_ptr<StudentSkillSummary> StudentSkillSummaryQueries::findBySkillType(std::int32_t skillTypeId,
                                                                                 std::int32_t studentId)
{
    return StudentSkillSummary::fetchUniqueWithPredicate(
        key(StudentSkillSummary::Relationships::skillType, SkillType::kEntityIdAttribute) == skillTypeId
        && key(StudentSkillSummary::Relationships::student, Student::kEntityIdAttribute) == studentId);
}

SkillTypes StudentSkillSummaryQueries::findValidSkillTypeFor(std::int32_t studentId, bool isEnabled)
{
    return skillTypesOf(StudentSkillSummary::fetchWithPredicate(
        key(StudentSkillSummary::Relationships::student, Student::kEntityIdAttribute) == studentId
            && key(StudentSkillSummary::Attributes::isEnabled) == isEnabled,
        0));
}

SkillTypes StudentSkillSummaryQueries::findValidSkillTypeFor(std::int32_t studentId, const SkillTypes& skillTypes)
{
    // An empty list returns at once instead of fetching with an empty "in" filter; otherwise the
    // result follows store order, not the order of the given list.
    if (skillTypes.empty()) {
        return {};
    }
    return skillTypesOf(StudentSkillSummary::fetchWithPredicate(
        key(StudentSkillSummary::Relationships::student, Student::kEntityIdAttribute) == studentId
            && key(StudentSkillSummary::Attributes::isEnabled) == true
            && key(StudentSkillSummary::Relationships::skillType).in(skillTypes),
        0));
}

Predicate StudentSkillSummaryQueries::addDomainRestrictionIfRequired(std::int32_t studentId, const Predicate& predicate)
{
    std::vector<std::int32_t> domainIds;
    for (const auto& row : StudentDomain::fetchWithPredicate(
             key(StudentDomain::Attributes::isEnabled) == true
                 && key(StudentDomain::Relationships::student, Student::kEntityIdAttribute) == studentId,
             0)) {
        const auto domain = row->domain();
        if (domain && domain->entityId()) {
            domainIds.push_back(*domain->entityId());
        }
    }
    // A learner with no enabled domain row, or whose rows name no domain with an entityId, is not
    // restricted at all rather than matched against an empty list.
    if (domainIds.empty()) {
        return predicate;
    }
    return predicate
        && key(StudentSkillSummary::Relationships::skillType, SkillType::Relationships::skill,
               Skill::Relationships::topic, Topic::Relationships::domain, Domain::kEntityIdAttribute)
               .in(domainIds);
}

std::shared_ptr<SkillType> StudentSkillSummaryQueries::findMinSkillTypeYetToBeCompletedBy(std::int32_t studentId)
{
    const Predicate unfinished = key(StudentSkillSummary::Attributes::status).in(unfinishedStatuses())
        && key(StudentSkillSummary::Relationships::student, Student::kEntityIdAttribute) == studentId
        && key(StudentSkillSummary::Attributes::isEnabled) == true;
    // Fetches at most one summary, the first by sequence then entityId; if it has no skill type
    // the answer is null, even when later summaries would have one.
    const auto summaries =
        StudentSkillSummary::fetchWithPredicate(addDomainRestrictionIfRequired(studentId, unfinished),
                                                bySequenceThenEntityId(), StudentSkillSummary::defaultContext(), 1);
    const SkillTypes skillTypes = skillTypesOf(summaries);
    if (skillTypes.empty()) {
        return nullptr;
    }
    const auto& lowest = skillTypes.front();
    // A missing sequence or entityId is logged as 0.
    spdlog::info("Minimum Sequence selected: {}", lowest->sequence().value_or(0));
    spdlog::info("Minimum skillType EntityID: {}", lowest->entityId().value_or(0));
    return lowest;
}

SkillTypes StudentSkillSummaryQueries::findMatchingSkillTypesFor(std::int32_t studentId,
                                                                 const std::shared_ptr<SkillType>& skillType,
                                                                 int answer, int limit)
{
    SkillTypes found;
    populateMatchingSkillType(found, studentId, skillType, answer, limit, false);
    // The second pass runs only when the first came up short, and it is asked only for the
    // remaining places; for example, limit 4 and 2 found means the second pass looks for 2 more.
    if (static_cast<int>(found.size()) < limit) {
        populateMatchingSkillType(found, studentId, skillType, answer, limit, true);
    }
    return found;
}

SkillTypes& StudentSkillSummaryQueries::populateMatchingSkillType(SkillTypes& found, std::int32_t studentId,
                                                                  const std::shared_ptr<SkillType>& skillType,
                                                                  int answer, int limit, bool differentSubCategoryOnly)
{
    int need = limit - static_cast<int>(found.size());
    if (need < 1) {
        return found;
    }
    const auto ownSubCategory = subCategoryOf(skillType);
    // Unfinished summaries are tried first; finished ones only fill the places the unfinished left
    // open.
    for (const auto& statuses : {unfinishedStatuses(), finishedStatuses()}) {
        const auto candidates =
            findMatchingSkillTypesByStatusFor(studentId, skillType, answer, statuses, differentSubCategoryOnly, need);
        found.insert(found.end(), candidates.begin(), candidates.end());
        need = limit - static_cast<int>(found.size());
        if (need >= 1) {
            continue;
        }
        // Once the board is full, it is accepted if its types span more than one subcategory or
        // their one subcategory differs from the tested type's. Example: limit 3, tested
        // subcategory x, and the unfinished group gives A, B and C, all in x. The set is {x}, so C
        // is dropped and the finished group is asked for one. If that one is also in x, it is
        // dropped too and the loop ends with two.
        std::set<std::optional<std::string>> subCategories;
        for (const auto& candidate : found) {
            subCategories.insert(subCategoryOf(candidate));
        }
        if (subCategories.size() > 1 || (subCategories.size() == 1 && *subCategories.begin() != ownSubCategory)) {
            return found;
        }
        // A board of the tested subcategory only: leave a place for another.
        found.pop_back();
        need = limit - static_cast<int>(found.size());
    }
    return found;
}

SkillTypes StudentSkillSummaryQueries::findMatchingSkillTypesByStatusFor(std::int32_t studentId,
                                                                         const std::shared_ptr<SkillType>& skillType,
                                                                         int answer,
                                                                         const std::vector<std::string>& statuses,
                                                                         bool differentSubCategoryOnly, int limit)
{
    // A null skill type, or no places wanted, gives an empty list without a fetch.
    if (!skillType || limit < 1) {
        return {};
    }
    const auto topic = topicOf(skillType);
    const auto domain = topic ? topic->domain() : nullptr;
    // The store does the coarse filtering: the answer must lie within the candidate's minAnswer to
    // maxAnswer range, the tested type itself is excluded, and only the learner's enabled
    // summaries in the given statuses qualify.
    Predicate predicate = key(StudentSkillSummary::Attributes::status).in(statuses)
        && key(StudentSkillSummary::Relationships::student, Student::kEntityIdAttribute) == studentId
        && key(StudentSkillSummary::Relationships::skillType, SkillType::Attributes::minAnswer) <= answer
        && key(StudentSkillSummary::Relationships::skillType, SkillType::Attributes::maxAnswer) >= answer
        && key(StudentSkillSummary::Relationships::skillType, SkillType::Relationships::skill,
               Skill::Relationships::topic, Topic::Attributes::category)
            == (topic ? topic->category() : std::nullopt)
        && key(StudentSkillSummary::Relationships::skillType, SkillType::kEntityIdAttribute) != skillType->entityId()
        && key(StudentSkillSummary::Attributes::isEnabled) == true
        && key(StudentSkillSummary::Relationships::skillType, SkillType::Relationships::skill,
               Skill::Relationships::topic, Topic::Relationships::domain, Domain::kEntityIdAttribute)
            == (domain ? domain->entityId() : std::nullopt);
    // Added only in the second pass, to leave out the tested type's own subcategory.
    if (differentSubCategoryOnly) {
        predicate = predicate
            && key(StudentSkillSummary::Relationships::skillType, SkillType::Relationships::skill,
                   Skill::Relationships::topic, Topic::Attributes::subCategory)
                != subCategoryOf(skillType);
    }
    SkillTypes kept;
    // Every match is fetched in sequence order and SkillTypeValues applies the finer answer check;
    // the loop stops once limit types have passed, so rejected ones do not use up places.
    for (const auto& candidate : skillTypesOf(StudentSkillSummary::fetchWithPredicate(
             predicate, bySequenceThenEntityId(), StudentSkillSummary::defaultContext(), 0))) {
        if (SkillTypeValues::of(candidate).isValidAnswer(answer)) {
            kept.push_back(candidate);
        }
        if (static_cast<int>(kept.size()) >= limit) {
            break;
        }
    }
    return kept;
}

} // namespace quorvane
