/*
 * Checks the leaderboard URL built from a base and a list of learners: each learner adds a
 * student_id and student_name pair, in list order, after a single ?. A missing value gives an
 * empty one, and values are percent-encoded byte by byte, so a space becomes %20, & and = cannot
 * add parameters, and each UTF-8 byte of a letter is encoded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/competition/URLFormatter.h"

namespace quorvane {
namespace {

TEST(URLFormatterTest, EachLearnerAddsAnIdAndANameAsQueryComponents)
{
    using Learner = URLFormatter::Learner;
    const std::string base = "https://board.example.test/lb/";
    struct Case {
        const char* what;
        std::vector<Learner> learners;
        std::string expected;
    };
    const Case cases[] = {
        {"no learners", {}, base + "?"},
        {"one", {{"r1", "Ann"}}, base + "?student_id=r1&student_name=Ann"},
        {"two, in the store's order",
         {{"r1", "Ann"}, {"r2", "Bo"}},
         base + "?student_id=r1&student_name=Ann&student_id=r2&student_name=Bo"},
        {"no remote id yet", {{std::nullopt, "Ann"}}, base + "?student_id=&student_name=Ann"},
        {"no first name", {{"r1", std::nullopt}}, base + "?student_id=r1&student_name="},
        {"a space", {{"r1", "Ann Lee"}}, base + "?student_id=r1&student_name=Ann%20Lee"},
        {"a name that would add a parameter",
         {{"r1", "a&b"}, {"r2", "x&student_id=7"}},
         base + "?student_id=r1&student_name=a%26b&student_id=r2&student_name=x%26student_id%3D7"},
        {"letters beyond ASCII", {{"r1", "Zo\xc3\xab"}}, base + "?student_id=r1&student_name=Zo%C3%AB"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        EXPECT_EQ(URLFormatter::formatLeaderboardURL(base, each.learners), each.expected);
    }
}

} // namespace
} // namespace quorvane
