/*
 * Turns one learner's play into a full board. generateFor gets a decision from the fetching
 * strategy and moves the counts of skill types that no generator can serve onto the last entry. It
 * then offers every skill type to every generator in list order. Each generator that accepts a
 * skill type with the prompt's subtype makes that skill type's count of equations, and its partial
 * response is merged into one response. The merged equations are shuffled once with the shared
 * draws. The generator list and the strategy can be replaced through setters.
 */
#include "equations/generators/EquationGenerators.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "data/model/SkillType.h"
#include "data/model/TopicResultSubType.h"
#include "equations/DefaultSkillTypeFetchingStrategy.h"
#include "equations/SkillTypeTestingDetails.h"
#include "equations/generators/EqualityAdditionEquationGenerator.h"
#include "equations/generators/EqualityAdditionWithMultipleOfEquationGenerator.h"
#include "equations/generators/EqualityDivisionEquationGenerator.h"
#include "equations/generators/EqualityFactorEquationGenerator.h"
#include "equations/generators/EqualityMultipleEquationGenerator.h"
#include "equations/generators/EqualityMultiplicationEquationGenerator.h"
#include "equations/generators/EqualityPrimeEquationGenerator.h"
#include "equations/generators/EqualitySubtractionByMultipleOfEquationGenerator.h"
#include "equations/generators/EqualitySubtractionEquationGenerator.h"
#include "equations/generators/EquationGeneratorResponse.h"
#include "equations/generators/GreaterThanAdditionEquationGenerator.h"
#include "equations/generators/GreaterThanAdditionWithMultipleOfEquationGenerator.h"
#include "equations/generators/GreaterThanDivisionEquationGenerator.h"
#include "equations/generators/GreaterThanMultiplicationEquationGenerator.h"
#include "equations/generators/GreaterThanSubtractionByMultipleOfEquationGenerator.h"
#include "equations/generators/GreaterThanSubtractionEquationGenerator.h"
#include "equations/generators/InEqualityAdditionEquationGenerator.h"
#include "equations/generators/InEqualityAdditionWithMultipleOfEquationGenerator.h"
#include "equations/generators/InEqualityDivisionEquationGenerator.h"
#include "equations/generators/InEqualityMultiplicationEquationGenerator.h"
#include "equations/generators/InEqualityPrimeEquationGenerator.h"
#include "equations/generators/InEqualitySubtractionByMultipleOfEquationGenerator.h"
#include "equations/generators/InEqualitySubtractionEquationGenerator.h"
#include "equations/generators/LessThanAdditionEquationGenerator.h"
#include "equations/generators/LessThanAdditionWithMultipleOfEquationGenerator.h"
#include "equations/generators/LessThanDivisionEquationGenerator.h"
#include "equations/generators/LessThanMultiplicationEquationGenerator.h"
#include "equations/generators/LessThanSubtractionByMultipleOfEquationGenerator.h"
#include "equations/generators/LessThanSubtractionEquationGenerator.h"

namespace quorvane {

EquationGenerators& EquationGenerators::getSharedInstance()
{
    // A function-local static, built on the first call and kept for the process; the language
    // builds it only once, even when first calls race.
    static EquationGenerators registry;
    return registry;
}

// The strategy is the default strategy's shared instance, not a new one.
EquationGenerators::EquationGenerators()
    : generatorList(createGenerators()), strategy(DefaultSkillTypeFetchingStrategy::getSharedInstance())
{}

std::vector<std::shared_ptr<EquationGenerator>> EquationGenerators::createGenerators()
{
    // Order matters: generateFor asks the generators in this order, so merged equations and answer
    // texts arrive in this order before the shuffle.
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
    auto decision = strategy->fetchSkillTypesTestingDetailsFor(studentId, totalEquations, generatorList);
    const auto& prompt = decision.topicResultSubType();
    // Must run before the loop, because it changes the counts the generators are asked for;
    // decision.skillTypes() is changed in place.
    giveUnservedSharesToTestedSkillType(decision.skillTypes(), prompt);
    auto response = std::make_shared<EquationGeneratorResponse>(prompt);
    // Every generator is offered every skill type. A pair that canGenerateFor refuses adds
    // nothing, and each generator that accepts adds its own share of details.count() equations.
    for (const auto& details : decision.skillTypes()) {
        for (const auto& generator : generatorList) {
            generateEquationsFor(details, generator, prompt, studentId, *response);
        }
    }
    // Shuffled once, after all shares are in. Only the equation list moves; answer texts keep
    // their merge order.
    response->randomizeEquations();
    return response;
}

void EquationGenerators::generateEquationsFor(const SkillTypeTestingDetails& details,
                                              const std::shared_ptr<EquationGenerator>& generator,
                                              const std::shared_ptr<TopicResultSubType>& topicResultSubType,
                                              std::int32_t studentId, EquationGeneratorResponse& response)
{
    // A missing prompt passes a null subtype, which leaves the decision to each generator's
    // canGenerateFor.
    const auto subType = topicResultSubType ? topicResultSubType->resultSubType() : nullptr;
    if (!generator->canGenerateFor(details.skillType(), subType)) {
        return;
    }
    // The skill type's own answers are passed both as the wanted answers and as the ones wrong
    // equations must avoid, so wrong candies are screened only against this skill type's answers.
    const auto partial = generator->generateEquations(details.skillType(), topicResultSubType, details.answers(),
                                                      details.answers(), studentId, details.count());
    // mergeFrom adds this share's summary counts to any summary of the same skill type already in
    // the response.
    response.mergeFrom(*partial);
}

// A skill type sharing the board whose kind has no generator for the prompt
// would leave its cells empty; the skill type under test, which the answers
// were drawn for, makes them instead.
void EquationGenerators::giveUnservedSharesToTestedSkillType(
    std::vector<SkillTypeTestingDetails>& details, const std::shared_ptr<TopicResultSubType>& topicResultSubType) const
{
    // With a single entry, that entry is the tested one, so nothing can move.
    if (details.size() < 2) {
        return;
    }
    const auto subType = topicResultSubType ? topicResultSubType->resultSubType() : nullptr;
    // The last entry is taken as the skill type under test.
    auto& tested = details.back();
    // Stops one short of the end, so the tested entry never gives its count to itself.
    for (auto entry = details.begin(); entry + 1 != details.end(); ++entry) {
        const bool served = std::any_of(generatorList.begin(), generatorList.end(), [&](const auto& generator) {
            return generator->canGenerateFor(entry->skillType(), subType);
        });
        // An entry with count 0 has nothing to move and logs nothing. Example: [A 4 unserved, B 0,
        // tested 6] ends as A 0, B 0, tested 10.
        if (served || entry->count() == 0) {
            continue;
        }
        // A skill type with no entity id is logged as 0.
        spdlog::warn("No generator serves skill type {} with the prompt; its {} equations go to skill type {}",
                     entry->skillType()->entityId().value_or(0), entry->count(),
                     tested.skillType()->entityId().value_or(0));
        // Zeroing the entry right after the transfer keeps the board's total number of equations
        // unchanged.
        tested.setCount(tested.count() + entry->count());
        entry->setCount(0);
    }
}

} // namespace quorvane
