/*
 * Converts between Equation objects and the fixed-layout GridCellInfo cells of a board grid. A
 * cell is reset to -1 values and an empty op before it is filled, so a null equation leaves those
 * fields blank. Writing a cell stores the skill code in a fixed-size text field, together with the
 * skill type's sequence. Reading a cell looks the skill type up by that code and sequence, tries
 * once more if nothing is found, and throws GridEquationMappingError when it is still missing.
 * Answers are stored in the cell as integers and come back as decimal text.
 */
#include "equations/GridEquationMapper.h"

#include <cctype>

#include <spdlog/spdlog.h>

#include "data/model/Skill.h"
#include "data/model/SkillType.h"
#include "equations/Equation.h"
#include "equations/GridEquationMappingError.h"
#include "platform/store/KeyPath.h"

namespace quorvane {

namespace {

// A decimal text's integer value with leading blanks and a '+' allowed, as
// the candies' answer texts are read everywhere else; 0 when not a number.
int answerValue(const std::string& text)
{
    std::size_t start = 0;
    // Leading blanks are skipped. The cast to unsigned char keeps isspace defined for negative
    // char values.
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) {
        ++start;
    }
    // At most one '+' is skipped, so " +12" reaches integerValue as "12" and gives 12, while "++1"
    // does not parse.
    if (start < text.size() && text[start] == '+') {
        ++start;
    }
    return Equation::integerValue(text.substr(start));
}

std::shared_ptr<SkillType> findSkillType(const std::string& code, std::int32_t sequence,
                                         const std::shared_ptr<ManagedObjectContext>& context)
{
    // Both the sequence and the skill's code must match, and a single result is expected.
    return SkillType::fetchUniqueWithPredicate(key(SkillType::Attributes::sequence) == sequence
                                                   && key(SkillType::Relationships::skill, Skill::Attributes::code)
                                                       == code,
                                               context);
}

} // namespace

void GridEquationMapper::initializeWithDefaults(GridCellInfo& cell)
{
    // -1 marks an unused number, index, sequence or answer; isCorrect starts at 0.
    cell.num1 = -1;
    cell.num2 = -1;
    cell.op = GridCellInfo::EmptyOp;
    cell.candyIndex = -1;
    cell.skillTypeSequence = -1;
    cell.correctAnswer = -1;
    cell.answer = -1;
    cell.isCorrect = 0;
}

void GridEquationMapper::initializeGrid(GridCellInfoGrid& grid)
{
    for (auto& column : grid) {
        for (auto& cell : column) {
            initializeWithDefaults(cell);
        }
    }
}

void GridEquationMapper::mapToGridCellInfoFrom(const std::shared_ptr<Equation>& equation, GridCellInfo& cell)
{
    // The reset comes first so that a null equation returns with the numeric fields at their -1
    // defaults.
    initializeWithDefaults(cell);
    if (!equation) {
        return;
    }
    cell.num1 = equation->num1();
    cell.num2 = equation->num2();
    cell.op = equation->op();
    cell.isCorrect = equation->isCorrect() ? 1 : 0;
    const auto& skillType = equation->skillType();
    const auto skill = skillType ? skillType->skill() : nullptr;
    // The code is written into a buffer of SkillCodeSize, and an empty string is written when
    // there is no skill.
    writeTextField(cell.skillCode, GridCellInfo::SkillCodeSize, skill ? skill->code().value_or("") : "");
    // With no skill type or no sequence this writes 0, not the -1 default.
    cell.skillTypeSequence = skillType ? skillType->sequence().value_or(0) : 0;
    cell.correctAnswer = answerValue(equation->correctAnswer());
    cell.answer = answerValue(equation->answer());
}

std::shared_ptr<Equation> GridEquationMapper::mapToEquationFrom(const GridCellInfo& cell,
                                                                const std::shared_ptr<ManagedObjectContext>& context)
{
    auto equation = std::make_shared<Equation>();
    // Without a context no skill type is looked up, and the equation is left without one.
    if (context) {
        const std::string code = readTextField(cell.skillCode, GridCellInfo::SkillCodeSize);
        spdlog::info("Trying to find SkillType with code: {} - value from DB", code);
        spdlog::info("Trying to find SkillType with code: {} and sequence: {}", code, cell.skillTypeSequence);
        auto skillType = findSkillType(code, cell.skillTypeSequence, context);
        if (!skillType) {
            spdlog::info("Got nil earlier trying again to see if we can get it this time!");
            // The identical query is run exactly once more before the error is thrown.
            skillType = findSkillType(code, cell.skillTypeSequence, context);
        }
        if (!skillType) {
            throw GridEquationMappingError(MissingSkillTypeName,
                                           "SkillType Code " + code
                                               + " and sequence: " + std::to_string(cell.skillTypeSequence) + " ");
        }
        equation->setSkillType(skillType);
    }
    // The integers return as decimal text, so an unset -1 answer becomes "-1".
    equation->setAnswer(std::to_string(cell.answer));
    equation->setCorrectAnswer(std::to_string(cell.correctAnswer));
    equation->setNum1(cell.num1);
    equation->setNum2(cell.num2);
    equation->setOp(cell.op);
    equation->setIsCorrect(cell.isCorrect != 0);
    // The value is set last because it is built from the description, which depends on the fields
    // set just above.
    equation->setValue(equation->description());
    return equation;
}

} // namespace quorvane
