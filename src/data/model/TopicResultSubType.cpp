/*
 * Registers the prompt entity that links a Topic to a ResultSubType and carries a promptPrefix,
 * then picks a prompt for a board and builds the wrong-answer message. findEnabledFor narrows the
 * topic's prompts to the result types that the learner has switched on in StudentResultType. When
 * that leaves nothing, it falls back to the retrying lookup of any prompt of the topic, and both
 * paths draw one row through the shared random generator. getErrorMessage chooses a pattern by
 * prefix, reads the wanted answer with integerOf, and fills the pattern with format.
 */
#include "data/model/TopicResultSubType.h"
#include "data/model/ResultSubType.h"
#include "data/model/ResultType.h"
#include "data/model/Student.h"
#include "data/model/StudentResultType.h"
#include "data/model/Topic.h"

#include <charconv>
#include <limits>
#include <string_view>

#include "data/util/QuorvaneRandom.h"

namespace quorvane {

EntityDescription TopicResultSubType::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<TopicResultSubType>(); });
    entity.addAttribute(kEntityIdAttribute);
    entity.addAttribute(Attributes::promptPrefix);
    entity.addToOne(Relationships::topic.name, "Topic");
    entity.addToOne(Relationships::resultSubType.name, "ResultSubType");
    return entity;
}

std::shared_ptr<Topic> TopicResultSubType::topic() const
{
    return relatedObject<Topic>(Relationships::topic.name);
}

void TopicResultSubType::setTopic(const std::shared_ptr<Topic>& value)
{
    setObjectForKey(Relationships::topic.name, value);
}

std::shared_ptr<ResultSubType> TopicResultSubType::resultSubType() const
{
    return relatedObject<ResultSubType>(Relationships::resultSubType.name);
}

void TopicResultSubType::setResultSubType(const std::shared_ptr<ResultSubType>& value)
{
    setObjectForKey(Relationships::resultSubType.name, value);
}

namespace {
// The wanted answer's integer value, read as a number object reads text:
// leading blanks and a sign, then digits; 0 when there are none.
std::int64_t integerOf(const std::string& text)
{
    // Only space, tab and newline count as blanks, so empty or all-blank text gives 0.
    std::size_t start = text.find_first_not_of(" \t\n");
    if (start == std::string::npos) {
        return 0;
    }
    // Only '+' is skipped by hand, because from_chars accepts a leading '-' but not '+'.
    if (text[start] == '+') {
        ++start;
    }
    long long value = 0;
    // Parsing stops at the first non-digit, so "12 candies" reads as 12, while text with no
    // leading digits, such as "abc", gives 0.
    const auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
    // A number too large for long long is clamped to the int32 bound of its sign, so
    // "-99999999999999999999" gives the int32 minimum.
    if (result.ec == std::errc::result_out_of_range) {
        return text[start] == '-' ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
    }
    return result.ec == std::errc() ? value : 0;
}

// Fills the markers {E}, {v} and {A} in one pass, so marker-like text in a
// value is left alone.
std::string format(std::string_view pattern, const std::string& equation, std::int32_t value, const std::string& answer)
{
    std::string text;
    // A marker moves the cursor on by three characters, and any other character moves it on by
    // one. Near the end, substr returns fewer than three characters, which match no marker.
    // Example: "{E} = {v}" with equation "2+3" and value 5 gives "2+3 = 5".
    for (std::size_t at = 0; at < pattern.size();) {
        const std::string_view marker = pattern.substr(at, 3);
        if (marker == "{E}") {
            text += equation;
        } else if (marker == "{v}") {
            text += std::to_string(value);
        } else if (marker == "{A}") {
            text += answer;
        } else {
            text += pattern[at++];
            continue;
        }
        at += marker.size();
    }
    return text;
}
} // namespace

std::shared_ptr<TopicResultSubType> TopicResultSubType::findEnabledFor(std::int32_t studentId, std::int32_t topicId)
{
    const Context context = defaultContext();
    // The result is the resultType entityIds taken from this learner's StudentResultType rows
    // whose switch equals 1.
    const auto enabledTypes = StudentResultType::fetchProjectedValue(
        Expression::keyPath(key(StudentResultType::Relationships::resultType, ResultType::kEntityIdAttribute).path()),
        key(StudentResultType::Relationships::student, Student::kEntityIdAttribute) == studentId
            && key(StudentResultType::Attributes::isEnabled) == 1,
        context);
    spdlog::info("Trying to fetch TopicResultSubType for StudentId: {} and TopicID: {}", studentId, topicId);
    // When no types are switched on, or none of the topic's prompts fall under them, control drops
    // to the general lookup below.
    if (!enabledTypes.empty()) {
        const auto rows =
            fetchWithPredicate(key(Relationships::topic, Topic::kEntityIdAttribute) == topicId
                                   && key(Relationships::resultSubType, ResultSubType::Relationships::resultType,
                                          ResultType::kEntityIdAttribute)
                                          .in(enabledTypes),
                               std::optional<SortDescriptor>(), context, 0);
        if (!rows.empty()) {
            return pickOne(rows);
        }
    }
    return getRandomTopicResultSubTypeFor(topicId);
}

std::shared_ptr<TopicResultSubType> TopicResultSubType::getRandomTopicResultSubTypeFor(std::int32_t topicId)
{
    return getRandomTopicResultSubTypeFor(topicId, kPromptRetries);
}

std::shared_ptr<TopicResultSubType> TopicResultSubType::getRandomTopicResultSubTypeFor(std::int32_t topicId,
                                                                                       std::int32_t retries)
{
    // Each pass repeats the same fetch in the default context. A retries value of zero or less
    // skips the loop and returns null straight away.
    for (; retries > 0; --retries) {
        spdlog::info("Trying to fetch random subtypes of TopicID: {}", topicId);
        const auto rows = fetchWithPredicate(key(Relationships::topic, Topic::kEntityIdAttribute) == topicId,
                                             std::optional<SortDescriptor>(), defaultContext(), 0);
        if (!rows.empty()) {
            return pickOne(rows);
        }
    }
    // A board without a prompt cannot be played, but a missing prompt in the
    // curriculum must not take the game down: the caller gets none.
    spdlog::error("No results for topic id: Topic ID {} has no subtypes", topicId);
    return nullptr;
}

std::shared_ptr<TopicResultSubType>
TopicResultSubType::pickOne(const std::vector<std::shared_ptr<TopicResultSubType>>& rows)
{
    // Every caller checks that rows is non-empty first, so the upper bound size minus 1 is at
    // least 0.
    const int index = QuorvaneRandom::getSharedInstance().randomBetween(0, static_cast<int>(rows.size()) - 1);
    return rows[static_cast<std::size_t>(index)];
}

std::string TopicResultSubType::getErrorMessage(const std::string& equation, std::int32_t equationAnswer,
                                                const std::string& answer) const
{
    // A candy value of -1 gets the bare message, whatever the prefix is.
    if (equationAnswer == -1) {
        return kWrongAnswer;
    }
    const std::string prefix = promptPrefix().value_or("");
    // The check compares numbers, not text, so an answer of " +7" and a value of 7 match.
    const bool matchesAnswer = equationAnswer == integerOf(answer);
    const char* pattern = nullptr;
    if (prefix == "Equal To" || prefix == "Not Equal To") {
        pattern = "{E} = {v}";
    } else if (prefix == "Less Than") {
        pattern =
            matchesAnswer ? "{E} = {v} \n Choose candies < {v}" : "{E} = {v} \n {v} > {A} \n Choose candies < {A}";
    } else if (prefix == "Greater Than") {
        pattern =
            matchesAnswer ? "{E} = {v} \n Choose candies > {v}" : "{E} = {v} \n {v} < {A} \n Choose candies > {A}";
    } else if (prefix == "Multiples Of") {
        pattern = "{E} Is Not\nMultiple Of {A}";
    } else if (prefix == "Factors Of") {
        pattern = "{E} Is Not\nFactor Of {A}";
    } else if (prefix == "Select All Primes") {
        pattern = "{E} Is Not\nPrime Number";
    } else if (prefix == "Select All Composite") {
        pattern = "{E} Is Not\nComposite Number";
    }
    // A prefix outside these cases, including an absent prefix read as empty text, falls back to
    // kWrongAnswer.
    return pattern ? format(pattern, equation, equationAnswer, answer) : kWrongAnswer;
}

} // namespace quorvane
