/*
 * Picks the prompt (TopicResultSubType) a play uses and words the message for a wrong answer.
 * findEnabledFor gathers the entityIds of the result types the learner has switched on, fetches
 * the topic's prompts under those types and draws one through pickAtRandom. If nothing matches, it
 * falls back to getRandomTopicResultSubTypeFor, which refetches the topic's prompts for a number
 * of retries and throws EquationGenerationError once they are used up. getErrorMessage chooses its
 * wording by the prompt's prefix, and isOneOf tests a subtype's number against a list.
 */
#include "equations/TopicResultSubTypeQueries.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "data/QuorvaneRandom.h"
#include "data/ResultSubType.h"
#include "data/ResultType.h"
#include "data/StudentResultType.h"
#include "data/TopicResultSubType.h"
#include "equations/Equation.h"
#include "equations/EquationGenerationError.h"
#include "platform/store/KeyPath.h"

namespace quorvane {

namespace {

// getErrorMessage matches promptPrefix against these strings exactly, so case and spacing count;
// any other prefix gets WrongAnswerMessage.
constexpr const char* EqualTo = "Equal To";
constexpr const char* NotEqualTo = "Not Equal To";
constexpr const char* LessThan = "Less Than";
constexpr const char* GreaterThan = "Greater Than";
constexpr const char* MultiplesOf = "Multiples Of";
constexpr const char* FactorsOf = "Factors Of";
constexpr const char* AllPrimes = "Select All Primes";
constexpr const char* AllComposite = "Select All Composite";
// An equationAnswer equal to this makes getErrorMessage return the generic message before it reads
// the prompt.
constexpr int NoValue = -1;

// For example "3+4" and 7 give "3+4 = 7".
std::string shownValue(const std::string& equation, int value)
{
    return equation + " = " + std::to_string(value);
}

} // namespace

std::shared_ptr<TopicResultSubType> TopicResultSubTypeQueries::pickAtRandom(
    const std::vector<std::shared_ptr<TopicResultSubType>>& rows)
{
    // An empty list returns null instead of drawing from 0 to -1; callers treat null as "no
    // prompt".
    if (rows.empty())
        return nullptr;
    // The upper bound is size - 1, the last valid index.
    const int index = QuorvaneRandom::getSharedInstance().randomBetween(0, static_cast<int>(rows.size()) - 1);
    return rows[static_cast<std::size_t>(index)];
}

std::shared_ptr<TopicResultSubType> TopicResultSubTypeQueries::findEnabledFor(std::int32_t studentId,
                                                                               std::int32_t topicEntityId)
{
    std::vector<std::int32_t> resultTypeIds;
    // Only switched-on StudentResultType rows count; rows with no result type, or one without an
    // entityId, are skipped.
    for (const auto& row :
         StudentResultType::fetchWithPredicate(key("student.entityId") == studentId && key("isEnabled") == true, 0)) {
        const auto resultType = row->resultType();
        if (resultType && resultType->entityId())
            resultTypeIds.push_back(*resultType->entityId());
    }
    spdlog::info("Trying to fetch TopicResultSubType for StudentId: {} and TopicID: {}", studentId, topicEntityId);
    // With no enabled types the in() query is skipped and any prompt of the topic is used.
    if (!resultTypeIds.empty()) {
        const auto prompts = TopicResultSubType::fetchWithPredicate(
            key("topic.entityId") == topicEntityId && key("resultSubType.resultType.entityId").in(resultTypeIds), 0);
        // An empty match, for example when the enabled types have no prompt in this topic, falls
        // through to the topic-wide draw.
        if (auto prompt = pickAtRandom(prompts))
            return prompt;
    }
    return getRandomTopicResultSubTypeFor(topicEntityId);
}

std::shared_ptr<TopicResultSubType> TopicResultSubTypeQueries::getRandomTopicResultSubTypeFor(std::int32_t topicEntityId)
{
    // Uses PromptRetries, so the topic is fetched at most twice before the error.
    return getRandomTopicResultSubTypeFor(topicEntityId, PromptRetries);
}

std::shared_ptr<TopicResultSubType> TopicResultSubTypeQueries::getRandomTopicResultSubTypeFor(std::int32_t topicEntityId,
                                                                                             int retries)
{
    // Each retry fetches again; with retries of 0 or less nothing is fetched and the error is
    // thrown at once.
    for (; retries > 0; --retries) {
        spdlog::info("Trying to fetch random subtypes of TopicID: {}", topicEntityId);
        if (auto prompt = pickAtRandom(TopicResultSubType::fetchWithPredicate(key("topic.entityId") == topicEntityId, 0)))
            return prompt;
    }
    // For topic 12 the message reads "No results for topic id: Topic ID 12 has no subtypes".
    throw EquationGenerationError(std::string(NoPromptName) + ": Topic ID " + std::to_string(topicEntityId) +
                                  " has no subtypes");
}

std::string TopicResultSubTypeQueries::getErrorMessage(const TopicResultSubType& prompt, const std::string& equation,
                                                       int equationAnswer, const std::string& answer)
{
    if (equationAnswer == NoValue)
        return WrongAnswerMessage;
    // A missing prefix becomes the empty string, which matches no prefix, so it ends in
    // WrongAnswerMessage.
    const std::string prefix = prompt.promptPrefix().value_or("");
    const std::string value = std::to_string(equationAnswer);
    // Example for "Less Than": equation "2+3", equationAnswer 5, answer "4". If integerValue("4")
    // is 4, isTheAnswer is false and the text is "2+3 = 5 \n 5 > 4 \n Choose candies < 4". With
    // answer "5" it is "2+3 = 5 \n Choose candies < 5".
    const bool isTheAnswer = equationAnswer == Equation::integerValue(answer);
    // For equal and not-equal prompts, showing the equation's value is enough.
    if (prefix == EqualTo || prefix == NotEqualTo)
        return shownValue(equation, equationAnswer);
    if (prefix == LessThan) {
        if (isTheAnswer)
            return shownValue(equation, equationAnswer) + " \n Choose candies < " + value;
        return shownValue(equation, equationAnswer) + " \n " + value + " > " + answer + " \n Choose candies < " + answer;
    }
    if (prefix == GreaterThan) {
        if (isTheAnswer)
            return shownValue(equation, equationAnswer) + " \n Choose candies > " + value;
        return shownValue(equation, equationAnswer) + " \n " + value + " < " + answer + " \n Choose candies > " + answer;
    }
    // These four messages use the wanted answer text and the equation text, not equationAnswer.
    if (prefix == MultiplesOf)
        return equation + " Is Not\nMultiple Of " + answer;
    if (prefix == FactorsOf)
        return equation + " Is Not\nFactor Of " + answer;
    if (prefix == AllPrimes)
        return equation + " Is Not\nPrime Number";
    if (prefix == AllComposite)
        return equation + " Is Not\nComposite Number";
    return WrongAnswerMessage;
}

bool TopicResultSubTypeQueries::isOneOf(const ResultSubType& resultSubType, const std::vector<int>& values)
{
    // A subtype with no number is never one of the values.
    const auto value = resultSubType.subTypeEnumValue();
    return value && std::find(values.begin(), values.end(), *value) != values.end();
}

} // namespace quorvane
