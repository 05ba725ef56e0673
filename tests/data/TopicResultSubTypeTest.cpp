// The board's prompt for a topic, chosen among the learner's switched-on
// result types, the message that explains a wrong candy, and the answer
// counts of the play recorder.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/model/Domain.h"
#include "data/model/GameLog.h"
#include "data/model/GamePlayEquation.h"
#include "data/model/ResultSubType.h"
#include "data/model/ResultType.h"
#include "data/model/Student.h"
#include "data/model/StudentDomain.h"
#include "data/model/StudentResultType.h"
#include "data/model/Topic.h"
#include "data/model/TopicResultSubType.h"
#include "data/util/QuorvaneRandom.h"
#include "platform/store/KeyPath.h"
#include "support/StoreTestFixture.h"

namespace quorvane {
namespace {

// Result types EQ (1) and CMP (2); topic 1 asks "Equal To" (EQ) or "Less
// Than" (CMP), topic 2 only "Less Than", topic 3 nothing. Learner 1 has EQ
// switched on, learner 2 nothing.
class TopicResultSubTypeTest : public StoreTestFixture {
protected:
    // Builds result types, answer forms, two learners' result-type switches and three topics'
    // prompts, then starts the store and fixes the shared random seed.
    void SetUp() override
    {
        StoreTestFixture::SetUp();
        buildSeed([](const auto& context) {
            // The forms are kept here so the topic loop below can point prompts at them.
            std::shared_ptr<ResultSubType> forms[2];
            for (int i = 0; i < 2; ++i) {
                auto type = ResultType::createManagedObjectInContext(context);
                type->setEntityId(i + 1);
                type->setCode(i == 0 ? "EQ" : "CMP");
                forms[i] = ResultSubType::createManagedObjectInContext(context);
                forms[i]->setEntityId(i + 1);
                // Form 1 belongs to EQ with value 1; form 2 belongs to CMP with value 5, the value
                // the isOneOf test checks.
                forms[i]->setSubTypeEnumValue(i == 0 ? 1 : 5);
                forms[i]->setResultType(type);
                for (int learner = 1; learner <= 2; ++learner) {
                    // Each learner is created on the first pass only, then looked up in the seed
                    // context on both passes.
                    if (i == 0) {
                        auto student = Student::createManagedObjectInContext(context);
                        student->setEntityId(learner);
                    }
                    auto row = StudentResultType::createManagedObjectInContext(context);
                    // Switch ids are 10 and 11 for learner 1 and 20 and 21 for learner 2.
                    row->setEntityId(learner * 10 + i);
                    row->setStudent(Student::findByEntityId(learner, context));
                    row->setResultType(type);
                    row->setIsEnabled(learner == 1 && i == 0);
                }
            }
            // Prompt ids come from one counter: topic 1 gets 1 (Equal To) and 2 (Less Than), and
            // topic 2 gets 3 (Less Than).
            int id = 1;
            for (int topicId = 1; topicId <= 3; ++topicId) {
                auto topic = Topic::createManagedObjectInContext(context);
                topic->setEntityId(topicId);
                for (int form = 0; form < 2; ++form) {
                    if ((topicId == 2 && form == 0) || topicId == 3) {
                        continue;
                    }
                    auto prompt = TopicResultSubType::createManagedObjectInContext(context);
                    prompt->setEntityId(id++);
                    prompt->setTopic(topic);
                    prompt->setResultSubType(forms[form]);
                    prompt->setPromptPrefix(form == 0 ? "Equal To" : "Less Than");
                }
            }
        });
        // The returned context is not kept; the tests use the static lookups.
        startStore();
        // A fixed seed makes the random prompt choices repeat on every run.
        QuorvaneRandom::getSharedInstance().seed(7);
    }

    // The prefixes seen over many choices.
    static std::set<std::string> prefixesChosen(std::int32_t studentId, std::int32_t topicId)
    {
        std::set<std::string> seen;
        // Forty draws make it very likely that every prompt the rules allow shows up; "none"
        // records a null result.
        for (int i = 0; i < 40; ++i) {
            const auto prompt = TopicResultSubType::findEnabledFor(studentId, topicId);
            seen.insert(prompt ? prompt->promptPrefix().value_or("?") : "none");
        }
        return seen;
    }
};

TEST_F(TopicResultSubTypeTest, PromptsComeFromTheLearnersResultTypesElseFromAnyOfTheTopic)
{
    // Learner 1's only switched-on type is EQ, and topic 1 has an EQ prompt, so only that prompt
    // is chosen.
    EXPECT_EQ(prefixesChosen(1, 1), std::set<std::string>{"Equal To"});
    // Only prompts of a switched-off type, or nothing switched on: any prompt.
    EXPECT_EQ(prefixesChosen(1, 2), std::set<std::string>{"Less Than"});
    EXPECT_EQ(prefixesChosen(2, 1), (std::set<std::string>{"Equal To", "Less Than"}));
    EXPECT_EQ(prefixesChosen(9, 1), (std::set<std::string>{"Equal To", "Less Than"}));
}

TEST_F(TopicResultSubTypeTest, ATopicWithoutPromptsGivesNoneInsteadOfFailing)
{
    EXPECT_EQ(TopicResultSubType::findEnabledFor(1, 3), nullptr);
    EXPECT_EQ(TopicResultSubType::getRandomTopicResultSubTypeFor(3), nullptr);
    // The second argument is the number of tries: zero gives null even for a topic with prompts,
    // and one is enough.
    EXPECT_EQ(TopicResultSubType::getRandomTopicResultSubTypeFor(1, 0), nullptr) << "no retries left";
    EXPECT_TRUE(TopicResultSubType::getRandomTopicResultSubTypeFor(1, 1));
}

TEST_F(TopicResultSubTypeTest, WrongAnswerMessagesFollowThePromptPrefix)
{
    struct Case {
        const char* prefix;
        const char* equation;
        int value;
        const char* answer;
        const char* message;
    };
    // The message depends on an exact match of the prefix, so the lowercase and trailing-space
    // cases fall back to Wrong Answer. Less Than and Greater Than leave out the comparison line
    // when the value equals the answer, and an empty equation with -1 also gives Wrong Answer.
    const std::vector<Case> cases = {
        {"Equal To", "7+5", 12, "10", "7+5 = 12"},
        {"Not Equal To", "7+3", 10, "10", "7+3 = 10"},
        {"Less Than", "7+5", 12, "10", "7+5 = 12 \n 12 > 10 \n Choose candies < 10"},
        {"Less Than", "7+3", 10, "10", "7+3 = 10 \n Choose candies < 10"},
        {"Greater Than", "2+3", 5, "10", "2+3 = 5 \n 5 < 10 \n Choose candies > 10"},
        {"Greater Than", "6+4", 10, "10", "6+4 = 10 \n Choose candies > 10"},
        {"Multiples Of", "14", 14, "3", "14 Is Not\nMultiple Of 3"},
        {"Factors Of", "5", 5, "12", "5 Is Not\nFactor Of 12"},
        {"Select All Primes", "9", 9, "-1", "9 Is Not\nPrime Number"},
        {"Select All Composite", "7", 7, "-1", "7 Is Not\nComposite Number"},
        {"Equal To", "", -1, "10", "Wrong Answer"},
        {"equal to", "7+5", 12, "10", "Wrong Answer"},
        {"Equal To ", "7+5", 12, "10", "Wrong Answer"},
        {"Greater Than", "2+3", 5, "ten", "2+3 = 5 \n 5 < ten \n Choose candies > ten"},
    };
    auto prompt = TopicResultSubType::findByEntityId(1);
    ASSERT_TRUE(prompt);
    for (const auto& testCase : cases) {
        // The prefix is changed only in memory on prompt 1 and never saved.
        prompt->setPromptPrefix(testCase.prefix);
        EXPECT_EQ(prompt->getErrorMessage(testCase.equation, testCase.value, testCase.answer), testCase.message)
            << testCase.prefix << " " << testCase.equation;
    }
    prompt->setPromptPrefix(std::nullopt);
    EXPECT_EQ(prompt->getErrorMessage("7+5", 12, "10"), "Wrong Answer");
}

TEST_F(TopicResultSubTypeTest, AnAnswerFormIsOneOfASetByItsValue)
{
    const auto lessThan = ResultSubType::findByEntityId(2);
    // Form 2 has value 5, so any set holding 5 matches, and the empty set never matches.
    EXPECT_TRUE(lessThan->isOneOf({5}));
    EXPECT_TRUE(lessThan->isOneOf({1, 5, 6}));
    EXPECT_FALSE(lessThan->isOneOf({1, 2}));
    EXPECT_FALSE(lessThan->isOneOf({}));
}

} // namespace
} // namespace quorvane
