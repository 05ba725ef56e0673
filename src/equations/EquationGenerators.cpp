/*
 * Builds a play's equations: the shared skill-type fetching strategy picks the skill types to
 * test, each with an equation count and answers, plus the prompt, and the registry's generators
 * turn those into equations. The generator list is made once, when the shared registry is
 * constructed, and is also passed to the strategy on every call. Before anything is generated,
 * counts held by skill types that no generator serves under the prompt are moved onto the last
 * entry, the skill type under test. Each accepting generator's partial response is merged into one
 * response, which is shuffled before it is returned.
 */
#include "equations/EquationGenerators.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "data/model/SkillType.h"
#include "data/model/TopicResultSubType.h"
#include "equations/DefaultSkillTypeFetchingStrategy.h"
#include "equations/EqualityAdditionEquationGenerator.h"
#include "equations/EqualityAdditionWithMultipleOfEquationGenerator.h"
#include "equations/EqualityDivisionEquationGenerator.h"
#include "equations/EqualityFactorEquationGenerator.h"
#include "equations/EqualityMultipleEquationGenerator.h"
#include "equations/EqualityMultiplicationEquationGenerator.h"
#include "equations/EqualityPrimeEquationGenerator.h"
#include "equations/EqualitySubtractionByMultipleOfEquationGenerator.h"
#include "equations/EqualitySubtractionEquationGenerator.h"
#include "equations/EquationGeneratorResponse.h"
#include "equations/GreaterThanAdditionEquationGenerator.h"
#include "equations/GreaterThanAdditionWithMultipleOfEquationGenerator.h"
#include "equations/GreaterThanDivisionEquationGenerator.h"
#include "equations/GreaterThanMultiplicationEquationGenerator.h"
#include "equations/GreaterThanSubtractionByMultipleOfEquationGenerator.h"
#include "equations/GreaterThanSubtractionEquationGenerator.h"
#include "equations/InEqualityAdditionEquationGenerator.h"
#include "equations/InEqualityAdditionWithMultipleOfEquationGenerator.h"
#include "equations/InEqualityDivisionEquationGenerator.h"
#include "equations/InEqualityMultiplicationEquationGenerator.h"
#include "equations/InEqualityPrimeEquationGenerator.h"
#include "equations/InEqualitySubtractionByMultipleOfEquationGenerator.h"
#include "equations/InEqualitySubtractionEquationGenerator.h"
#include "equations/LessThanAdditionEquationGenerator.h"
#include "equations/LessThanAdditionWithMultipleOfEquationGenerator.h"
#include "equations/LessThanDivisionEquationGenerator.h"
#include "equations/LessThanMultiplicationEquationGenerator.h"
#include "equations/LessThanSubtractionByMultipleOfEquationGenerator.h"
#include "equations/LessThanSubtractionEquationGenerator.h"
#include "equations/SkillTypeTestingDetails.h"

namespace quorvane {

EquationGenerators& EquationGenerators::getSharedInstance()
{
    // A function-local static, so the registry and its generators are built on the first call and
    // kept until the program exits.
    static EquationGenerators registry;
    return registry;
}

EquationGenerators::EquationGenerators()
    : generatorList(createGenerators()), strategy(DefaultSkillTypeFetchingStrategy::getSharedInstance())
{}

std::vector<std::shared_ptr<EquationGenerator>> EquationGenerators::createGenerators()
{
    // Each entry is a new generator instance. The list order is the order in which generators are
    // offered each skill type, so it fixes the merge order before the shuffle.
    return {
        std::make_shared<EqualityAdditionEquationGenerator>(),
        std::make_shared<InEqualityAdditionEquationGenerator>(),
        std::make_shared<LessThanAdditionEquationGenerator>(),
        std::make_shared<GreaterThanAdditionEquationGenerator>(),
        std::make_shared<EqualityAdditionWithMultipleOfEquationGenerator>(),
        std::make_shared<InEqualityAdditionWithMultipleOfEquationGenerator>(),
        std::make_shared<LessThanAdditionWithMultipleOfEquationGenerator>(),
        std::make_shared<GreaterThanAdditionWithMultipleOfEquationGenerator>(),
        std::make_shared<EqualitySubtractionEquationGenerator>(),
        std::make_shared<InEqualitySubtractionEquationGenerator>(),
        std::make_shared<LessThanSubtractionEquationGenerator>(),
        std::make_shared<GreaterThanSubtractionEquationGenerator>(),
        std::make_shared<EqualitySubtractionByMultipleOfEquationGenerator>(),
        std::make_shared<InEqualitySubtractionByMultipleOfEquationGenerator>(),
        std::make_shared<LessThanSubtractionByMultipleOfEquationGenerator>(),
        std::make_shared<GreaterThanSubtractionByMultipleOfEquationGenerator>(),
        std::make_shared<EqualityMultiplicationEquationGenerator>(),
        std::make_shared<InEqualityMultiplicationEquationGenerator>(),
        std::make_shared<LessThanMultiplicationEquationGenerator>(),
        std::make_shared<GreaterThanMultiplicationEquationGenerator>(),
        std::make_shared<EqualityDivisionEquationGenerator>(),
        std::make_shared<InEqualityDivisionEquationGenerator>(),
        std::make_shared<LessThanDivisionEquationGenerator>(),
        std::make_shared<GreaterThanDivisionEquationGenerator>(),
        std::make_shared<EqualityMultipleEquationGenerator>(),
        std::make_shared<EqualityFactorEquationGenerator>(),
        std::make_shared<EqualityPrimeEquationGenerator>(),
        std::make_shared<InEqualityPrimeEquationGenerator>(),
    };
}

std::shared_ptr<EquationGeneratorResponse> EquationGenerators::generateFor(std::int32_t studentId, int totalEquations)
{
    // The strategy gets the full generator list along with the learner and the total, and returns
    // the skill types with their counts and answers, plus the prompt.
    auto decision = strategy->fetchSkillTypesTestingDetailsFor(studentId, totalEquations, generatorList);
    const auto& prompt = decision.topicResultSubType();
    // This must run before the loop because it changes the decision's counts in place. Without it,
    // an unserved skill type's share would produce no equations.
    giveUnservedSharesToTestedSkillType(decision.skillTypes(), prompt);
    auto response = std::make_shared<EquationGeneratorResponse>(prompt);
    // Every skill type is offered to every generator, and generateEquationsFor drops the pairs a
    // generator declines. A skill type that two generators accept is asked of each, at its full
    // count.
    for (const auto& details : decision.skillTypes()) {
        for (const auto& generator : generatorList) {
            generateEquationsFor(details, generator, prompt, studentId, *response);
        }
    }
    // The shuffle comes after all merges, since merged equations follow generator-list order.
    response->randomizeEquations();
    return response;
}

void EquationGenerators::generateEquationsFor(const SkillTypeTestingDetails& details,
                                              const std::shared_ptr<EquationGenerator>& generator,
                                              const std::shared_ptr<TopicResultSubType>& topicResultSubType,
                                              std::int32_t studentId, EquationGeneratorResponse& response)
{
    // A null prompt becomes a null subtype; what that means is left to each generator's
    // canGenerateFor.
    const auto subType = topicResultSubType ? topicResultSubType->resultSubType() : nullptr;
    if (!generator->canGenerateFor(details.skillType(), subType)) {
        return;
    }
    // The same answer list fills both answer arguments, and the count may be 0 after a share has
    // been moved away.
    const auto partial = generator->generateEquations(details.skillType(), topicResultSubType, details.answers(),
                                                      details.answers(), studentId, details.count());
    response.mergeFrom(*partial);
}

// A skill type sharing the board whose kind has no generator for the prompt
// would leave its cells empty; the skill type under test, which the answers
// were drawn for, makes them instead.
void EquationGenerators::giveUnservedSharesToTestedSkillType(
    std::vector<SkillTypeTestingDetails>& details, const std::shared_ptr<TopicResultSubType>& topicResultSubType) const
{
    // With fewer than two entries there is nothing besides the tested one to move. The check also
    // keeps back() and the begin() + 1 comparison below away from an empty list.
    if (details.size() < 2) {
        return;
    }
    const auto subType = topicResultSubType ? topicResultSubType->resultSubType() : nullptr;
    // A reference into the vector; it stays valid because only counts change and the vector is
    // never resized.
    auto& tested = details.back();
    // The loop stops before the last entry, so the tested skill type never gives its count to
    // itself.
    for (auto entry = details.begin(); entry + 1 != details.end(); ++entry) {
        const bool served = std::any_of(generatorList.begin(), generatorList.end(), [&](const auto& generator) {
            return generator->canGenerateFor(entry->skillType(), subType);
        });
        // An entry with count 0 has nothing to give, so no warning is logged for it.
        if (served || entry->count() == 0) {
            continue;
        }
        // A skill type without an entityId is logged as 0.
        spdlog::warn("No generator serves skill type {} with the prompt; its {} equations go to skill type {}",
                     entry->skillType()->entityId().value_or(0), entry->count(),
                     tested.skillType()->entityId().value_or(0));
        // The total is kept: for counts [4, 0, 6] where the first is unserved, the result is [0,
        // 0, 10].
        tested.setCount(tested.count() + entry->count());
        entry->setCount(0);
    }
}

} // namespace quorvane
