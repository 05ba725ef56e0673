#pragma once
// The questions the skill-type choice asks of a learner's skill summaries:
// the unfinished skill type of lowest sequence (within the learner's enabled
// domains), the skill types of enabled or disabled summaries, and the search
// for skill types that may share a board with the one under test. Class
// operations over the store's default (main-queue) context; main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/Predicate.h"

namespace quorvane {

class SkillType;
class StudentSkillSummary;

class StudentSkillSummaryQueries {
public:
    using SkillTypes = std::vector<std::shared_ptr<SkillType>>;

    static std::vector<std::string> unfinishedStatuses();
    static std::vector<std::string> finishedStatuses();

    // The learner's summary of the skill type, or null.
    static std::shared_ptr<StudentSkillSummary> findBySkillType(std::int32_t skillTypeId, std::int32_t studentId);
    // The skill types of the learner's summaries whose isEnabled equals the
    // flag, in store order.
    static SkillTypes findValidSkillTypeFor(std::int32_t studentId, bool isEnabled);
    // Those of the listed skill types the learner has an enabled summary of.
    static SkillTypes findValidSkillTypeFor(std::int32_t studentId, const SkillTypes& skillTypes);
    // The enabled, unfinished skill type of lowest sequence (then lowest
    // entityId), within the learner's enabled domains when there are any.
    static std::shared_ptr<SkillType> findMinSkillTypeYetToBeCompletedBy(std::int32_t studentId);
    // The predicate narrowed to the learner's enabled domains, when any.
    static Predicate addDomainRestrictionIfRequired(std::int32_t studentId, const Predicate& predicate);

    // Skill types that may share a board with `skillType` for the answer: of
    // its domain and topic category, enabled, at most `limit`, unfinished
    // ones first, and not all of its own subcategory when others exist.
    static SkillTypes findMatchingSkillTypesFor(std::int32_t studentId, const std::shared_ptr<SkillType>& skillType,
                                                int answer, int limit);
    // One pass of that search over `found`; answers the list.
    static SkillTypes& populateMatchingSkillType(SkillTypes& found, std::int32_t studentId,
                                                 const std::shared_ptr<SkillType>& skillType, int answer, int limit,
                                                 bool differentSubCategoryOnly);
    // Candidates of the given statuses, by sequence then entityId, kept when
    // the answer suits them, at most `limit`.
    static SkillTypes findMatchingSkillTypesByStatusFor(std::int32_t studentId,
                                                        const std::shared_ptr<SkillType>& skillType, int answer,
                                                        const std::vector<std::string>& statuses,
                                                        bool differentSubCategoryOnly, int limit);
};

} // namespace quorvane
