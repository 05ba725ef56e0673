/*
 * Answers the app strategy's questions from the store. Scenes come from StudentScene, on the
 * main-queue context unless a context is passed in. Candy counts are always updated. The skill
 * type to test comes from the learner's summary queries, with a random pick as the fallback. The
 * prompt is looked up among the learner's enabled prompts for the skill type's topic. Nothing is
 * kept between calls.
 */
#include "equations/FullAppStrategy.h"

#include <spdlog/spdlog.h>

#include "data/model/CoreDataStore.h"
#include "data/model/Skill.h"
#include "data/model/SkillType.h"
#include "data/model/StudentScene.h"
#include "data/model/Topic.h"
#include "data/model/TopicResultSubType.h"
#include "data/util/QuorvaneRandom.h"
#include "equations/StudentSkillSummaryQueries.h"
#include "equations/generators/EquationGenerationError.h"

namespace quorvane {

namespace {
constexpr const char* CompletedEverythingLog =
    "Looks like student has completed everything.  Lets test a skill in any random order";
constexpr const char* EverythingDisabledLog = "Guess what we have got everything disabled for this poor fellow lets "
                                              "get all the skills even if they are disabled";
// This text starts the EquationGenerationError message thrown when a topic has no prompt.
constexpr const char* NoPromptName = "No results for topic id";
} // namespace

std::shared_ptr<StudentScene> FullAppStrategy::getCurrentSceneFor(std::int32_t studentId)
{
    // The one-argument overloads forward to the context overloads, using the main-queue context.
    return getCurrentSceneFor(studentId, CoreDataStore::mainQueueContext());
}

std::shared_ptr<StudentScene> FullAppStrategy::getCurrentSceneFor(std::int32_t studentId,
                                                                  const std::shared_ptr<ManagedObjectContext>& context)
{
    return StudentScene::getCurrentSceneFor(studentId, context);
}

bool FullAppStrategy::shouldUpdateCandyCountFor(std::int32_t)
{
    return true;
}

bool FullAppStrategy::shouldUpdateCandyCountFor(std::int32_t, const std::shared_ptr<ManagedObjectContext>&)
{
    return true;
}

std::shared_ptr<SkillType> FullAppStrategy::findSkillTypeToBeTested(std::int32_t studentId)
{
    // The query's pick wins whenever there is one; the random draw below is used only when it
    // returns null.
    if (auto skillType = StudentSkillSummaryQueries::findMinSkillTypeYetToBeCompletedBy(studentId)) {
        return skillType;
    }
    spdlog::warn(CompletedEverythingLog);
    // The list is asked for with the flag true first, and asked again with false only when that
    // first list comes back empty.
    auto skillTypes = StudentSkillSummaryQueries::findValidSkillTypeFor(studentId, true);
    if (skillTypes.empty()) {
        spdlog::warn(EverythingDisabledLog);
        skillTypes = StudentSkillSummaryQueries::findValidSkillTypeFor(studentId, false);
    }
    if (skillTypes.empty()) {
        return nullptr;
    }
    // Both lists being empty has already returned, so size is at least 1. For 3 skill types the
    // bounds are 0 and 2, which keeps the index inside the vector.
    const int index = QuorvaneRandom::getSharedInstance().randomBetween(0, static_cast<int>(skillTypes.size()) - 1);
    spdlog::warn("{}: {}", CompletedEverythingLog, index);
    return skillTypes[static_cast<std::size_t>(index)];
}

std::shared_ptr<TopicResultSubType>
FullAppStrategy::findTopicResultSubTypeFor(std::int32_t studentId, const std::shared_ptr<SkillType>& skillType)
{
    // Each step of the chain may be null, and any null leads to the early return below.
    const auto skill = skillType ? skillType->skill() : nullptr;
    const auto topic = skill ? skill->topic() : nullptr;
    spdlog::info("{}", skill ? skill->code().value_or("") : std::string());
    // A topic that is missing, or that has no entityId, gives null rather than an error.
    if (!topic || !topic->entityId()) {
        return nullptr;
    }
    // Learner data answers none for a topic without prompts; a play cannot
    // be set up without one, so it is a generation failure here.
    if (auto prompt = TopicResultSubType::findEnabledFor(studentId, *topic->entityId())) {
        return prompt;
    }
    // For topic 7 the message is "No results for topic id: Topic ID 7 has no subtypes".
    throw EquationGenerationError(std::string(NoPromptName) + ": Topic ID " + std::to_string(*topic->entityId())
                                  + " has no subtypes");
}

} // namespace quorvane
