/*
 * The constructor moves each argument into its member, so the caller's vectors and pointers are
 * taken over rather than copied.
 */
#include "equations/EquationSummary.h"

namespace quorvane {

EquationSummary::EquationSummary(std::shared_ptr<SkillType> skillType, std::vector<int> chosenAnswer,
                                 std::vector<int> allAnswers, std::shared_ptr<EquationGenerator> equationGenerator,
                                 std::int32_t totalCorrectAnswers, std::int32_t totalWrongAnswers)
    : skillTypeRecord(std::move(skillType)), chosen(std::move(chosenAnswer)), all(std::move(allAnswers)),
      generator(std::move(equationGenerator)), correctCount(totalCorrectAnswers), wrongCount(totalWrongAnswers)
{}

} // namespace quorvane
