#pragma once
// Decides what a play tests: the prompt, the skill types that share the
// board, the wanted answers and each skill type's number of equations.
// EquationGenerators holds one (DefaultSkillTypeFetchingStrategy).
#include <cstdint>
#include <memory>
#include <vector>

#include "equations/TopicResultSubTypeSkillTypes.h"

namespace quorvane {

class EquationGenerator;

class SkillTypeFetchingStrategy {
public:
    virtual ~SkillTypeFetchingStrategy() = default;

    // Throws EquationGenerationError when no play can be decided.
    virtual TopicResultSubTypeSkillTypes
    fetchSkillTypesTestingDetailsFor(std::int32_t studentId, int totalEquations,
                                     const std::vector<std::shared_ptr<EquationGenerator>>& generators) = 0;
};

} // namespace quorvane
