/*
 * Collects one generation's equations, answer texts and per-skill-type summaries, and combines
 * partial responses through mergeFrom. After merging, randomizeEquations reorders only the
 * equation list with the given draws. The read-side methods then derive the prompt's answer text,
 * the correct equations and the error message from the stored state.
 */
#include "equations/generators/EquationGeneratorResponse.h"

#include <algorithm>
#include <set>
#include <utility>

#include "data/model/SkillType.h"
#include "data/model/TopicResultSubType.h"
#include "equations/Equation.h"
#include "equations/EquationSummary.h"
#include "equations/generators/EquationDraws.h"

namespace quorvane {

namespace {

constexpr const char* AnswerSeparator = " OR ";

// Two skill types match by entity id. When either pointer is null, they match only if both are
// null.
bool sameSkillType(const std::shared_ptr<SkillType>& a, const std::shared_ptr<SkillType>& b)
{
    if (a && b) {
        return a->entityId() == b->entityId();
    }
    return a == b;
}

} // namespace

EquationGeneratorResponse::EquationGeneratorResponse(std::shared_ptr<TopicResultSubType> topicResultSubType)
    : prompt(std::move(topicResultSubType))
{}

void EquationGeneratorResponse::addAnswers(const std::vector<int>& numbers)
{
    for (const int number : numbers) {
        answerTexts.push_back(std::to_string(number));
    }
}

void EquationGeneratorResponse::mergeFrom(const EquationGeneratorResponse& other)
{
    answerTexts.insert(answerTexts.end(), other.answerTexts.begin(), other.answerTexts.end());
    equationList.insert(equationList.end(), other.equationList.begin(), other.equationList.end());
    // A summary for a new skill type is added as the same shared object. A summary whose skill
    // type is already here adds its correct and wrong counts to the existing totals.
    for (const auto& summary : other.summaries) {
        const auto match = std::find_if(summaries.begin(), summaries.end(), [&](const auto& mine) {
            return sameSkillType(mine->skillType(), summary->skillType());
        });
        if (match == summaries.end()) {
            summaries.push_back(summary);
            continue;
        }
        (*match)->setTotalCorrectAnswers((*match)->totalCorrectAnswers() + summary->totalCorrectAnswers());
        (*match)->setTotalWrongAnswers((*match)->totalWrongAnswers() + summary->totalWrongAnswers());
    }
}

void EquationGeneratorResponse::randomizeEquations()
{
    randomizeEquations(*EquationDraws::shared());
}

void EquationGeneratorResponse::randomizeEquations(EquationDraws& draws)
{
    const int count = static_cast<int>(equationList.size());
    if (count == 0) {
        return;
    }
    // Example: 5 equations take 3 swaps. A draw may pick the same place twice, making that swap a
    // no-op, so some equations can keep their place.
    const int swaps = count / 2 + 1;
    for (int i = 0; i < swaps; ++i) {
        const auto first = static_cast<std::size_t>(draws.between(0, count - 1));
        const auto second = static_cast<std::size_t>(draws.between(0, count - 1));
        std::swap(equationList[first], equationList[second]);
    }
}

std::string EquationGeneratorResponse::getAllCombinedAnswers() const
{
    // The set removes repeated texts before conversion, and sorting afterwards is by text, so
    // answers 9, 10, 9 give "10 OR 9".
    const std::set<std::string> distinct(answerTexts.begin(), answerTexts.end());
    std::vector<std::string> shown;
    shown.reserve(distinct.size());
    for (const auto& text : distinct) {
        const int number = Equation::integerValue(text);
        // A text that integerValue reads as NoNumber is shown as an empty text.
        shown.push_back(number == Equation::NoNumber ? std::string() : std::to_string(number));
    }
    std::sort(shown.begin(), shown.end());
    std::string joined;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (i > 0) {
            joined += AnswerSeparator;
        }
        joined += shown[i];
    }
    return joined;
}

std::vector<std::shared_ptr<Equation>> EquationGeneratorResponse::getCorrectEquations() const
{
    std::vector<std::shared_ptr<Equation>> correct;
    for (const auto& equation : equationList) {
        // Null entries are skipped.
        if (equation && equation->isCorrect()) {
            correct.push_back(equation);
        }
    }
    return correct;
}

std::string EquationGeneratorResponse::getErrorMessage(const std::string& equation, int equationAnswer) const
{
    if (!prompt) {
        // Without a prompt, the fixed wrong-answer text is returned. Otherwise the prompt builds
        // the message, with an empty first answer when there are no answers.
        return TopicResultSubType::kWrongAnswer;
    }
    const std::string firstAnswer = answerTexts.empty() ? std::string() : answerTexts.front();
    return prompt->getErrorMessage(equation, equationAnswer, firstAnswer);
}

} // namespace quorvane
