// The mailing-list answer records: which keys must be there, and the one
// question they answer, whether a search found a subscribed member.
#include <gtest/gtest.h>

#include "parents/mailinglist/MemberInfoResponse.h"
#include "parents/mailinglist/SearchMemberResponse.h"
#include "parents/mailinglist/UnSubscriptionResponse.h"

namespace quorvane {
namespace {

// A member counts only with a status of exactly "subscribed" in lower case: "Subscribed",
// "pending" and a missing status do not; one matching member among others is enough, and extra
// keys such as code are ignored.
TEST(MailingListRecordsTest, OnlyAnExactlySubscribedMemberCounts)
{
    struct Case {
        const char* members;
        bool subscribed;
    };
    const Case cases[] = {
        {"[]", false},
        {R"([{"status":"pending"},{"status":"unsubscribed"}])", false},
        {R"([{"status":"Subscribed"}])", false},
        {R"([{"email":"a@b.co"}])", false},
        {R"([{"status":"Subscribed"},{"status":"subscribed"}])", true},
        {R"([{"status":"subscribed","code":0}])", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        // Each case's members array is wrapped as exact_matches.members, the shape the response
        // reads.
        const auto search = nlohmann::json::parse(std::string(R"({"exact_matches":{"members":)") + c.members + "}}")
                                .get<SearchMemberResponse>();
        EXPECT_EQ(search.isSubscribedToAnyList(), c.subscribed);
    }
}

TEST(MailingListRecordsTest, RequiredKeysAreRequiredAndOptionalOnesMayBeMissing)
{
    // A missing exact_matches, or exact_matches without members, fails the read with a json
    // exception.
    EXPECT_THROW(nlohmann::json::parse("{}").get<SearchMemberResponse>(), nlohmann::json::exception);
    EXPECT_THROW(nlohmann::json::parse(R"({"exact_matches":{}})").get<SearchMemberResponse>(),
                 nlohmann::json::exception);
    // status, code, error and complete are all optional and stay empty when absent.
    const auto empty = nlohmann::json::parse("{}").get<UnSubscriptionResponse>();
    EXPECT_FALSE(empty.status || empty.code || empty.error || empty.complete);
    EXPECT_EQ(nlohmann::json(empty).dump(), "{}") << "absent fields are left out, not written as null";
}

TEST(MailingListRecordsTest, MemberInformationKeepsItsGroupingsByTheirUpperCaseKey)
{
    const std::string text = R"({"success_count":1,"error_count":0,"data":[{"email":"a@b.co","merges":{"GROUPINGS":)"
                             R"([{"name":"Interests","groups":[{"name":"Reports","interested":1}]}]}}]})";
    const auto info = nlohmann::json::parse(text).get<MemberInfoResponse>();
    ASSERT_TRUE(info.data && info.data->size() == 1);
    // The upper-case GROUPINGS key is kept as the field's name.
    const auto& groupings = (*info.data)[0].merges->GROUPINGS;
    ASSERT_TRUE(groupings && groupings->size() == 1);
    EXPECT_EQ((*groupings)[0].groups->at(0).name, "Reports");
    // The written object must equal the one read, compared as json values rather than as text.
    EXPECT_EQ(nlohmann::json(info), nlohmann::json::parse(text)) << "written back as read";
}

} // namespace
} // namespace quorvane
