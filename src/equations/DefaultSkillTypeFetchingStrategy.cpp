/*
 * Builds one play's plan. It asks a FullAppStrategy for the skill type under test and its prompt,
 * collects the wanted answers from the generators that serve that pair, and looks up the
 * incomplete skill types that match the first answer. It then splits the equation count among all
 * of them. The decision runs inside the main-queue context's performBlockAndWait when such a
 * context exists, and directly otherwise. A missing skill type, prompt or answer throws
 * EquationGenerationError from inside that block.
 */
#include "equations/DefaultSkillTypeFetchingStrategy.h"

#include <algorithm>
#include <string>

#include "data/model/CoreDataStore.h"
#include "data/model/SkillType.h"
#include "data/model/StudentSkillSummary.h"
#include "data/model/TopicResultSubType.h"
#include "equations/FullAppStrategy.h"
#include "equations/StudentSkillSummaries.h"
#include "equations/StudentSkillSummaryQueries.h"
#include "equations/generators/EquationGenerationError.h"
#include "equations/generators/EquationGenerator.h"
#include "platform/store/ManagedObjectContext.h"

namespace quorvane {

std::shared_ptr<DefaultSkillTypeFetchingStrategy> DefaultSkillTypeFetchingStrategy::getSharedInstance()
{
    // Built on the first call; every caller then gets the same strategy object.
    static const auto strategy = std::make_shared<DefaultSkillTypeFetchingStrategy>();
    return strategy;
}

TopicResultSubTypeSkillTypes DefaultSkillTypeFetchingStrategy::fetchSkillTypesTestingDetailsFor(
    std::int32_t studentId, int totalEquations, const std::vector<std::shared_ptr<EquationGenerator>>& generators)
{
    std::optional<TopicResultSubTypeSkillTypes> decision;
    // The lambda captures by reference so it can write the result from whatever queue runs it; a
    // throw leaves decision empty.
    const auto decide = [&] {
        FullAppStrategy appStrategy;
        const auto skillType = appStrategy.findSkillTypeToBeTested(studentId);
        if (!skillType) {
            throw EquationGenerationError("No skill type to test for learner " + std::to_string(studentId));
        }
        const auto prompt = appStrategy.findTopicResultSubTypeFor(studentId, skillType);
        if (!prompt) {
            throw EquationGenerationError("No prompt for skill type "
                                          + std::to_string(skillType->entityId().value_or(0)));
        }
        const std::vector<int> answers = chooseAnswerFor(skillType, studentId, generators, prompt);
        if (answers.empty()) {
            throw EquationGenerationError("No wanted answer for skill type "
                                          + std::to_string(skillType->entityId().value_or(0)) + " with its prompt");
        }
        const auto parallel = fetchMatchingInCompleteSkillTypes(studentId, skillType, answers);
        decision.emplace(prompt, shareEquations(studentId, totalEquations, skillType, parallel, answers));
    };
    // Without a main-queue context, the store reads run on the calling thread.
    if (const auto context = CoreDataStore::mainQueueContext()) {
        context->performBlockAndWait(decide);
    } else {
        decide();
    }
    return std::move(*decision);
}

std::vector<SkillTypeTestingDetails> DefaultSkillTypeFetchingStrategy::shareEquations(
    std::int32_t studentId, int totalEquations, const std::shared_ptr<SkillType>& skillType,
    const std::vector<std::shared_ptr<SkillType>>& parallel, const std::vector<int>& answers)
{
    const int total = std::max(totalEquations, 0);
    // A negative total counts as 0. With 10 equations and two parallel skill types, share is 10 /
    // 3 = 3.
    const int share = total / (static_cast<int>(parallel.size()) + 1);
    std::vector<SkillTypeTestingDetails> details;
    int given = 0;
    for (const auto& other : parallel) {
        const auto summary = StudentSkillSummaryQueries::findBySkillType(other->entityId().value_or(0), studentId);
        // A completed skill type gets 3 / 2 = 1 and an incomplete one gets 3, so the skill type
        // under test receives 10 - 4 = 6. A skill type with no summary row counts as incomplete.
        const int count = summary && StudentSkillSummaries::isCompleted(*summary) ? share / 2 : share;
        details.emplace_back(other, answers, count);
        given += count;
    }
    details.emplace_back(skillType, answers, total - given);
    return details;
}

std::vector<int>
DefaultSkillTypeFetchingStrategy::chooseAnswerFor(const std::shared_ptr<SkillType>& skillType, std::int32_t studentId,
                                                  const std::vector<std::shared_ptr<EquationGenerator>>& generators,
                                                  const std::shared_ptr<TopicResultSubType>& topicResultSubType)
{
    std::vector<int> answers;
    // A null prompt passes a null subtype to the generators.
    const auto subType = topicResultSubType ? topicResultSubType->resultSubType() : nullptr;
    for (const auto& generator : generators) {
        // Answers are joined in generator order, and duplicates between generators are kept.
        if (!generator->canGenerateFor(skillType, subType)) {
            continue;
        }
        const auto chosen = generator->chooseAnswer(skillType, studentId, subType);
        answers.insert(answers.end(), chosen.begin(), chosen.end());
    }
    return answers;
}

std::vector<std::shared_ptr<SkillType>> DefaultSkillTypeFetchingStrategy::fetchMatchingInCompleteSkillTypes(
    std::int32_t studentId, const std::shared_ptr<SkillType>& skillType, const std::vector<int>& answers)
{
    if (answers.empty()) {
        return {};
    }
    // Only the first answer selects the matching skill types; an unset maxParallelSkillTypes is
    // passed as 0.
    return StudentSkillSummaryQueries::findMatchingSkillTypesFor(studentId, skillType, answers.front(),
                                                                 skillType->maxParallelSkillTypes().value_or(0));
}

} // namespace quorvane
