/*
 * Drives the making of one skill type's share of a board and leaves the single equations to the
 * subclasses. generateEquationsFrom runs in this order: correct equations up to a rounded-up
 * percentage, wrong equations drawn from the skill type and its same-kind parallel skill types,
 * blank candies up to count, a shuffle, and then one summary per source. Every equation the
 * subclasses make passes through checked, which drops any whose answer disagrees with the side it
 * was made for. Random choices all use the EquationDraws held in drawSource, which setDraws can
 * swap.
 */
#include "equations/generators/BaseEquationGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include <spdlog/spdlog.h>

#include "data/model/ResultSubType.h"
#include "data/model/Skill.h"
#include "data/model/SkillType.h"
#include "equations/Equation.h"
#include "equations/EquationSummary.h"
#include "equations/GamePlaySkillAnalysis.h"
#include "equations/StudentSkillSummaryQueries.h"
#include "equations/generators/EquationGeneratorResponse.h"

namespace quorvane {

namespace {

// Divides percentage x count so that a percentage becomes a fraction of the share.
constexpr double Percent = 100.0;

// The correct equations a share of `count` gets: p percent, rounded up,
// never more than the share.
int correctTarget(double percentage, int count)
{
    // A non-finite, zero or negative percentage, or an empty share, asks for no correct equations.
    if (!std::isfinite(percentage) || percentage <= 0 || count <= 0) {
        return 0;
    }
    // Example: 30 percent of 7 gives ceil(2.1) = 3. 150 percent of 4 gives 6, which is capped to
    // 4.
    const double wanted = std::ceil(percentage * count / Percent);
    return wanted >= count ? count : static_cast<int>(wanted);
}

std::string skillNameOf(const SkillTypeValues& skillType)
{
    // Gives an empty name for logging when the record, its skill or the skill's name is absent.
    if (!skillType.record) {
        return "";
    }
    const auto skill = skillType.record->skill();
    return skill ? skill->name().value_or("") : "";
}

} // namespace

BaseEquationGenerator::BaseEquationGenerator() : drawSource(EquationDraws::shared())
{}

void BaseEquationGenerator::setDraws(std::shared_ptr<EquationDraws> draws)
{
    // A null argument falls back to the shared draws, so drawSource is never null and draws() can
    // dereference it.
    drawSource = draws ? std::move(draws) : EquationDraws::shared();
}

bool BaseEquationGenerator::canGenerateFor(const std::shared_ptr<SkillType>& skillType,
                                           const std::shared_ptr<ResultSubType>& resultSubType) const
{
    if (!skillType || !resultSubType) {
        return false;
    }
    const SkillTypeKind served = getSkillTypeClass();
    // A generator serving Any accepts every kind. Otherwise the record's kind must match exactly.
    const bool kindServed = served == SkillTypeKind::Any || served == SkillTypeValues::kindOf(skillType);
    const auto subTypes = getResultSubTypes();
    // The subtype list is turned into a set because isOneOf takes one. An empty list accepts no
    // subtype.
    return kindServed && resultSubType->isOneOf(std::set<std::int32_t>(subTypes.begin(), subTypes.end()));
}

bool BaseEquationGenerator::canGenerateFor(SkillTypeKind kind, int subTypeEnumValue) const
{
    const SkillTypeKind served = getSkillTypeClass();
    // Mirrors the record overload without the records: the kind must match unless Any is served,
    // and the subtype must be in getResultSubTypes.
    if (served != SkillTypeKind::Any && served != kind) {
        return false;
    }
    const auto subTypes = getResultSubTypes();
    return std::find(subTypes.begin(), subTypes.end(), subTypeEnumValue) != subTypes.end();
}

std::shared_ptr<Equation> BaseEquationGenerator::generateCorrectEquationFor(const std::shared_ptr<SkillType>& skillType,
                                                                            int index,
                                                                            const std::vector<int>& chosenAnswers)
{
    return correctEquationFor(SkillTypeValues::of(skillType), index, chosenAnswers);
}

std::shared_ptr<Equation> BaseEquationGenerator::generateWrongEquationFor(const std::shared_ptr<SkillType>& skillType,
                                                                          int index,
                                                                          const std::vector<int>& chosenAnswers,
                                                                          const std::vector<int>& allAnswers)
{
    return wrongEquationFor(SkillTypeValues::of(skillType), index, chosenAnswers, allAnswers);
}

std::optional<int> BaseEquationGenerator::chooseNextAnswer(const std::shared_ptr<SkillType>& skillType,
                                                           std::optional<int> reference)
{
    return nextAnswer(SkillTypeValues::of(skillType), reference);
}

std::shared_ptr<Equation> BaseEquationGenerator::correctEquationFor(const SkillTypeValues& skillType, int index,
                                                                    const std::vector<int>& chosenAnswers)
{
    // Whatever makeCorrectEquation returns is kept only if isRightAnswer agrees that its answer is
    // right.
    return checked(makeCorrectEquation(skillType, index, chosenAnswers), chosenAnswers, true);
}

std::shared_ptr<Equation> BaseEquationGenerator::wrongEquationFor(const SkillTypeValues& skillType, int index,
                                                                  const std::vector<int>& chosenAnswers,
                                                                  const std::vector<int>& allAnswers)
{
    // Here the check is reversed: a wrong equation whose answer would count as right is dropped.
    return checked(makeWrongEquation(skillType, index, chosenAnswers, allAnswers), chosenAnswers, false);
}

std::shared_ptr<Equation> BaseEquationGenerator::checked(std::shared_ptr<Equation> equation,
                                                         const std::vector<int>& chosenAnswers, bool mustBeRight) const
{
    if (!equation) {
        return nullptr;
    }
    // A child must never be told that a right answer is wrong, nor the other
    // way round; with several wanted answers a family's pick can miss that.
    if (isRightAnswer(equation->intAnswer(), chosenAnswers) != mustBeRight) {
        spdlog::debug("Refused {} as a {} equation", equation->description(), mustBeRight ? "correct" : "wrong");
        return nullptr;
    }
    return equation;
}

std::optional<int> BaseEquationGenerator::nextAnswer(const SkillTypeValues&, std::optional<int>)
{
    return std::nullopt;
}

std::optional<int> BaseEquationGenerator::drawAnswerOtherThan(int first, int other, std::optional<int> reference)
{
    // Only the reference is excluded. With no reference the draw is unrestricted.
    std::vector<int> excluded;
    if (reference) {
        excluded.push_back(*reference);
    }
    if (const auto answer = draws().betweenExcluding(first, other, excluded)) {
        return answer;
    }
    // Only the reference is left: asking it again keeps the play possible.
    return reference;
}

std::shared_ptr<EquationGeneratorResponse> BaseEquationGenerator::generateEquations(
    const std::shared_ptr<SkillType>& skillType, const std::shared_ptr<TopicResultSubType>& topicResultSubType,
    const std::vector<int>& answers, const std::vector<int>& allAnswers, std::int32_t studentId, int count)
{
    std::vector<SkillTypeValues> parallel;
    if (skillType) {
        // Only the parallel skill types that findValidSkillTypeFor returns for this student become
        // extra sources. With no skill type the list stays empty.
        const auto enabled =
            StudentSkillSummaryQueries::findValidSkillTypeFor(studentId, skillType->myParallelSkillTypes());
        parallel.reserve(enabled.size());
        for (const auto& record : enabled) {
            parallel.push_back(SkillTypeValues::of(record));
        }
    }
    return generateEquationsFrom(SkillTypeValues::of(skillType), parallel, topicResultSubType, answers, allAnswers,
                                 count);
}

std::shared_ptr<EquationGeneratorResponse> BaseEquationGenerator::generateEquationsFrom(
    const SkillTypeValues& skillType, const std::vector<SkillTypeValues>& parallelSources,
    const std::shared_ptr<TopicResultSubType>& topicResultSubType, const std::vector<int>& answers,
    const std::vector<int>& allAnswers, int count)
{
    // A negative count is treated as 0, so the board is empty and the wrong-equation target below
    // cannot go negative.
    count = std::max(count, 0);
    auto response = std::make_shared<EquationGeneratorResponse>(topicResultSubType);
    response->addAnswers(answers);
    const int correct = generateCorrectEquations(skillType, answers, count, *response);
    const auto sources = wrongEquationSources(skillType, parallelSources);
    // The wrong equations fill what the correct ones left. Because correct never exceeds count,
    // this target is 0 or more.
    const auto wrongCounts = generateWrongEquations(sources, count - correct, answers, allAnswers, *response);
    // sources always ends with the skill type itself, so front() exists. Blanks take the first
    // source, which is a parallel skill type when one was kept.
    fillWithBlankCandies(sources.front(), count, *response);
    // The shuffle follows the blanks so that they are mixed in, and it uses the same draws, so
    // scripted tests control the order too.
    response->randomizeEquations(draws());
    addSummaries(skillType, sources, answers, allAnswers, correct, wrongCounts, *response);
    return response;
}

int BaseEquationGenerator::generateCorrectEquations(const SkillTypeValues& skillType, const std::vector<int>& answers,
                                                    int count, EquationGeneratorResponse& response)
{
    // Example: a 30 percent share of 10 aims for 3 correct equations.
    const int target = correctTarget(skillType.percentageCorrectAnswerPerPlay, count);
    RepeatCounter counter;
    int made = 0;
    int failures = 0;
    int refusals = 0;
    while (made < target) {
        const auto equation = correctEquationFor(skillType, made, answers);
        if (!equation) {
            // Null results, whether unmade or refused by checked, end the loop after
            // MaxCorrectEquationFailures of them in total. The count is never reset by a success.
            if (++failures >= MaxCorrectEquationFailures) {
                break;
            }
            continue;
        }
        // A text already at MaxCopiesOfEquation is not added. Both counting helpers key on
        // description(), so equal texts share one count.
        if (getEquationCountFrom(counter, *equation) < MaxCopiesOfEquation) {
            incrementEquationCount(counter, *equation);
            response.equations().push_back(equation);
            ++made;
            continue;
        }
        // A refused repeat ends the loop when every text seen is used up, or after
        // MaxRepeatRefusals refusals, so a family that keeps repeating cannot loop forever.
        if (allKindsOfEuqationsHaveBeenGeneratedFor(counter) || ++refusals >= MaxRepeatRefusals) {
            break;
        }
    }
    return made;
}

std::vector<SkillTypeValues>
BaseEquationGenerator::wrongEquationSources(const SkillTypeValues& skillType,
                                            const std::vector<SkillTypeValues>& parallelSources) const
{
    std::vector<SkillTypeValues> sources;
    for (const auto& source : parallelSources) {
        // The families read the fields of their own kind only.
        if (source.kind != skillType.kind) {
            spdlog::info("Skipping parallel skill type {} of kind {} for {}", source.entityId,
                         skillTypeKindName(source.kind), skillTypeKindName(skillType.kind));
            continue;
        }
        // A parallel skill type listed twice is kept once, and one with the main skill type's id
        // is skipped, because the main one is appended last.
        const bool listed = std::any_of(sources.begin(), sources.end(),
                                        [&](const auto& known) { return known.entityId == source.entityId; });
        if (!listed && source.entityId != skillType.entityId) {
            sources.push_back(source);
        }
    }
    sources.push_back(skillType);
    return sources;
}

std::map<std::int32_t, int> BaseEquationGenerator::generateWrongEquations(const std::vector<SkillTypeValues>& sources,
                                                                          int wanted, const std::vector<int>& answers,
                                                                          const std::vector<int>& allAnswers,
                                                                          EquationGeneratorResponse& response)
{
    std::map<std::int32_t, int> made;
    for (const auto& source : sources) {
        // Every source starts at 0, so addSummaries can use at() for each source even when none of
        // its equations were made.
        made[source.entityId] = 0;
    }
    int total = 0;
    int failures = 0;
    const int lastSource = static_cast<int>(sources.size()) - 1;
    while (total < wanted) {
        // Each try picks a source uniformly, so the split between sources is random rather than
        // proportional.
        const auto& source = sources[static_cast<std::size_t>(draws().between(0, lastSource))];
        const auto equation = wrongEquationFor(source, total, answers, allAnswers);
        if (!equation) {
            // Like the correct loop, this stops after MaxWrongEquationFailures null results in
            // total. The shortfall becomes blank candies.
            if (++failures >= MaxWrongEquationFailures) {
                break;
            }
            continue;
        }
        response.equations().push_back(equation);
        ++made[source.entityId];
        ++total;
    }
    return made;
}

void BaseEquationGenerator::fillWithBlankCandies(const SkillTypeValues& skillType, int count,
                                                 EquationGeneratorResponse& response)
{
    // Appends blank equations with the blank operator and no numbers until the board reaches
    // count. Each still consumes one order draw in createEquation.
    while (static_cast<int>(response.equations().size()) < count) {
        response.equations().push_back(createEquation(skillType, Equation::NoNumber, Equation::NoNumber,
                                                      Equation::NoNumber, Equation::NoNumber, BlankFormat,
                                                      Equation::BlankOperator, false, false));
    }
}

void BaseEquationGenerator::addSummaries(const SkillTypeValues& skillType, const std::vector<SkillTypeValues>& sources,
                                         const std::vector<int>& answers, const std::vector<int>& allAnswers,
                                         int correctCount, const std::map<std::int32_t, int>& wrongCounts,
                                         EquationGeneratorResponse& response)
{
    // Gives an empty pointer when this generator is not owned by a shared_ptr, and every summary
    // then carries that empty pointer.
    const auto generator = weak_from_this().lock();
    for (const auto& source : sources) {
        // Only the main skill type's summary gets the correct count. Parallel sources made wrong
        // equations only.
        const int correct = source.entityId == skillType.entityId ? correctCount : 0;
        response.equationsSummaries().push_back(std::make_shared<EquationSummary>(
            source.record, answers, allAnswers, generator, correct, wrongCounts.at(source.entityId)));
    }
}

std::vector<int> BaseEquationGenerator::chooseAnswer(const std::shared_ptr<SkillType>& skillType,
                                                     std::int32_t studentId,
                                                     const std::shared_ptr<ResultSubType>& resultSubType)
{
    const auto analysis = GamePlaySkillAnalysis::findLastGamePlaySkillAnalysisFor(skillType, studentId);
    // The reference is the minimum answer of the student's last session, which nextAnswer tries to
    // avoid.
    return chooseAnswerFrom(SkillTypeValues::of(skillType), analysis.lastSessionMinAnswer(), resultSubType);
}

std::vector<int> BaseEquationGenerator::chooseAnswerFrom(const SkillTypeValues& skillType, std::optional<int> reference,
                                                         const std::shared_ptr<ResultSubType>& resultSubType)
{
    std::vector<int> answers;
    // Example: a minAnswersPerPlay of 150 asks for 100 answers at most.
    const int wanted = std::min(skillType.minAnswersPerPlay, MaxAnswersPerPlay);
    const std::string code = resultSubType ? resultSubType->code().value_or("") : "";
    while (static_cast<int>(answers.size()) < wanted) {
        // Every call passes the same reference, not the earlier picks, so the answers chosen may
        // repeat one another.
        const auto answer = nextAnswer(skillType, reference);
        if (!answer) {
            break;
        }
        spdlog::info("Chosen Answer: {}, SkillType: {}, ResultType: {}", *answer, skillNameOf(skillType), code);
        answers.push_back(*answer);
    }
    return answers;
}

std::optional<int> BaseEquationGenerator::product(int first, int second)
{
    // The multiplication is done in long long so that it cannot overflow. Example: 50000 x 50000 =
    // 2500000000 exceeds the int maximum and gives none.
    const long long wide = static_cast<long long>(first) * second;
    if (wide > std::numeric_limits<int>::max() || wide < std::numeric_limits<int>::min()) {
        return std::nullopt;
    }
    return static_cast<int>(wide);
}

int BaseEquationGenerator::getEquationCountFrom(RepeatCounter& counter, const Equation& equation)
{
    // operator[] enters an unseen text with 0, so merely asking adds it to the counter that the
    // all-used-up check reads.
    return counter[equation.description()];
}

void BaseEquationGenerator::incrementEquationCount(RepeatCounter& counter, const Equation& equation)
{
    ++counter[equation.description()];
}

bool BaseEquationGenerator::allKindsOfEuqationsHaveBeenGeneratedFor(const RepeatCounter& counter)
{
    // all_of over an empty counter is true, so with nothing counted the repeat check ends the
    // loop.
    return std::all_of(counter.begin(), counter.end(),
                       [](const auto& entry) { return entry.second >= MaxCopiesOfEquation; });
}

std::shared_ptr<Equation> BaseEquationGenerator::createEquation(const SkillTypeValues& skillType, int correctAnswer,
                                                                int currentAnswer, int num1, int num2,
                                                                const std::string& equationFormat, char op,
                                                                bool canChangeOrder, bool isCorrect)
{
    // Drawn on every call, even when the order cannot change, so scripted draw sequences must
    // allow one draw per equation.
    const int orderDraw = draws().between(0, OrderDrawMax);
    auto equation = std::make_shared<Equation>();
    equation->setSkillType(skillType.record);
    // A negative num1 leaves value unset. A negative num2 formats the text with the first operand
    // only.
    if (num1 >= 0) {
        const std::optional<int> second = num2 >= 0 ? std::optional<int>(num2) : std::nullopt;
        equation->setValue(Equation::format(equationFormat, num1, second));
    }
    equation->setCorrectAnswer(std::to_string(correctAnswer));
    equation->setAnswer(std::to_string(currentAnswer));
    equation->setNum1(num1);
    equation->setNum2(num2);
    // The text was formatted before this exchange, so only num1 and num2 are swapped, never the
    // shown value.
    if (orderDraw % 2 == 0 && canChangeOrder) {
        equation->setNum1(num2);
        equation->setNum2(num1);
    }
    equation->setOp(op);
    equation->setIsCorrect(isCorrect);
    return equation;
}

} // namespace quorvane
