// The report rows of one learner: three groups split at 70, each sorted by
// topic sequence then skill entityId, as topic and skill rows (detail), as
// merged lines per topic (summary) and as a domain's testable skills.
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/model/SkillTypeAddition.h"
#include "equations/EquationStoreFixture.h"
#include "parents/DetailReportBuilder.h"
#include "parents/MergedSkillNameBuilder.h"
#include "parents/ReportGroup.h"
#include "parents/SummaryReportBuilder.h"
#include "platform/store/KeyPath.h"

namespace quorvane {
namespace {

// What a row says, in a form a failure prints readably.
struct RowText {
    // Six fields compared and printed in place of a full ReportDetailData.
    std::string label;
    std::optional<int> accuracy;
    int level;
    int state;
    bool isEnabled;
    std::optional<int> entityId;
    // The defaulted equality compares all six fields in the order they are declared.
    bool operator==(const RowText&) const = default;
};

// Google Test prints failing rows through this. For example: {"Addition within 30", 69%, level 3,
// state 1, off, skill 7}.
std::ostream& operator<<(std::ostream& out, const RowText& row)
{
    out << "{\"" << row.label << "\", ";
    if (row.accuracy) {
        out << *row.accuracy << "%";
    } else {
        out << "no accuracy";
    }
    out << ", level " << row.level << ", state " << row.state << ", " << (row.isEnabled ? "on" : "off");
    if (row.entityId) {
        out << ", skill " << *row.entityId;
    }
    return out << "}";
}

// Copies each row's six fields, with studentSkillState becoming `state`.
std::vector<RowText> textOf(const std::vector<ReportDetailData>& rows)
{
    std::vector<RowText> texts;
    for (const auto& row : rows) {
        texts.push_back({row.label, row.accuracy, row.level, row.studentSkillState, row.isEnabled, row.entityId});
    }
    return texts;
}

// One learner, two topics of one domain whose sequences disagree with their
// entityIds (Subtraction, id 20, comes first), one skill type per skill:
//   Subtraction  4 "Subtraction within 5"        IN_PROGRESS 0.5  on
//                5 "Subtraction within 9"        COMPLETED  70.0  off
//                6 "Subtraction within 12"       IN_PROGRESS 0.0  on
//   Addition     1 "Addition within 10"          NOT_STARTED 0    off
//                2 "Addition within 20"          NOT_STARTED 0    on
//                3 "Addition within 10 and back" NOT_STARTED 0    off
//                7 "Addition within 30"          IN_PROGRESS 69.9 off
//                8 "Addition within 50"          IN_PROGRESS 0.3  off
//                9 "Addition within 100"         COMPLETED  95.0  on
// Learner 2 has no summaries.
class ReportBuildersTest : public EquationStoreFixture {
protected:
    void SetUp() override
    {
        EquationStoreFixture::SetUp();
        const auto numbers = domain(1);
        // Addition has id 10 and sequence 2, and Subtraction has id 20 and sequence 1, so
        // Subtraction sorts first even though its id is larger.
        const auto addition = namedTopic(10, numbers, "Addition", 2);
        const auto subtraction = namedTopic(20, numbers, "Subtraction", 1);
        const struct {
            int id;
            std::shared_ptr<Topic> topic;
            const char* name;
            const char* status;
            double accuracy;
            bool enabled;
        } skills[] = {
            {4, subtraction, "Subtraction within 5", RecordStatus::IN_PROGRESS, 0.5, true},
            {5, subtraction, "Subtraction within 9", RecordStatus::COMPLETED, 70.0, false},
            {6, subtraction, "Subtraction within 12", RecordStatus::IN_PROGRESS, 0.0, true},
            {1, addition, "Addition within 10", RecordStatus::NOT_STARTED, 0.0, false},
            {2, addition, "Addition within 20", RecordStatus::NOT_STARTED, 0.0, true},
            {3, addition, "Addition within 10 and back", RecordStatus::NOT_STARTED, 0.0, false},
            {7, addition, "Addition within 30", RecordStatus::IN_PROGRESS, 69.9, false},
            {8, addition, "Addition within 50", RecordStatus::IN_PROGRESS, 0.3, false},
            {9, addition, "Addition within 100", RecordStatus::COMPLETED, 95.0, true},
        };
        learner = student(1);
        // Learner 2 exists but is given no summaries.
        student(2);
        for (const auto& made : skills) {
            const auto row = skill(made.id, made.topic);
            row->setName(std::string(made.name));
            // Each skill type's id is 100 plus the skill's id; for example, skill 7 gets type 107.
            const auto type = skillType<SkillTypeAddition>(100 + made.id, row, made.id);
            // One summary per skill type, for learner 1 only, holding the status, the on/off flag
            // and the accuracy.
            summary(learner, type, made.status, made.enabled)->setAccuracy(made.accuracy);
        }
        // The learner's switch for this domain is on. The merged-names test fetches this
        // StudentDomain row.
        domainSwitch(learner, numbers, true);
        // Saving lets the builders and the fetches below find the rows.
        save();
    }

    std::shared_ptr<Topic> namedTopic(int id, const std::shared_ptr<Domain>& inDomain, const char* name, int sequence)
    {
        // Both topics get the same category "ADD" and subcategory "A", so only the name and the
        // sequence tell them apart.
        auto row = topic(id, inDomain, "ADD", "A");
        row->setName(std::string(name));
        row->setSequence(sequence);
        return row;
    }

    // Looks up learner 2 by entity id.
    std::shared_ptr<Student> learnerWithoutRows() { return Student::findByEntityId(2); }

    std::shared_ptr<Student> learner;
    ReportBuilder::Sizes sizes{20, 14, {200, 30}, {180, 24}, {50, 24}};
};

// State 0 is doing well (70 or more), state 1 is struggling (above 0 and under 70) and state 2 is
// not started. Topic rows are level 2 with no figure; skill rows are level 3.
TEST_F(ReportBuildersTest, DetailRowsGroupSortAndRoundAsAParentReadsThem)
{
    // A topic row is on when any of its skills in that group is on. For example, Addition's
    // not-started row is on because of skill 2, even though skills 1 and 3 are off.
    const std::vector<RowText> expected = {
        // Doing well: 70.0 itself belongs here.
        {"Subtraction", std::nullopt, 2, 0, false, std::nullopt},
        {"Subtraction within 9", 70, 3, 0, false, 5},
        {"Addition", std::nullopt, 2, 0, true, std::nullopt},
        {"Addition within 100", 95, 3, 0, true, 9},
        // Struggling: 0.5 rounds away from zero to 1; 69.9 shows 69, not
        // the 70 of the group above; 0.3 rounds to 0 and so shows nothing.
        {"Subtraction", std::nullopt, 2, 1, true, std::nullopt},
        {"Subtraction within 5", 1, 3, 1, true, 4},
        {"Addition", std::nullopt, 2, 1, false, std::nullopt},
        {"Addition within 30", 69, 3, 1, false, 7},
        {"Addition within 50", std::nullopt, 3, 1, false, 8},
        // Not started: an in-progress skill at exactly 0 lands here too.
        {"Subtraction", std::nullopt, 2, 2, true, std::nullopt},
        {"Subtraction within 12", std::nullopt, 3, 2, true, 6},
        {"Addition", std::nullopt, 2, 2, true, std::nullopt},
        {"Addition within 10", std::nullopt, 3, 2, false, 1},
        {"Addition within 20", std::nullopt, 3, 2, true, 2},
        {"Addition within 10 and back", std::nullopt, 3, 2, false, 3},
    };
    // Within each group Subtraction comes before Addition, by sequence, and skills follow
    // entityId, as with 1, 2 and 3 under Addition.
    const auto rows = DetailReportBuilder().getFormattedReportFor(*learner, sizes);
    EXPECT_EQ(textOf(rows), expected);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // The rows' colours index ReportGroup::all() by state, so the list's order must match
        // states 0, 1 and 2.
        EXPECT_EQ(row.color, ReportGroup::all()[static_cast<std::size_t>(row.studentSkillState)].color);
        EXPECT_EQ(row.fontSize, sizes.skillFontSize);
        EXPECT_EQ(row.maxSize.width, sizes.referenceSkillNameSize.width);
        EXPECT_EQ(row.isTopic, row.level == ReportDetailData::kTopicLevel);
    }
}

TEST_F(ReportBuildersTest, SummaryLinesMergeEachTopicsNumbersOnce)
{
    // One merged line per topic in each group: level 2, off, and with no figure or skill id.
    const std::vector<RowText> expected = {
        {"Subtraction within 9", std::nullopt, 2, 0, false, std::nullopt},
        {"Addition within 100", std::nullopt, 2, 0, false, std::nullopt},
        {"Subtraction within 5", std::nullopt, 2, 1, false, std::nullopt},
        {"Addition within 30, 50", std::nullopt, 2, 1, false, std::nullopt},
        {"Subtraction within 12", std::nullopt, 2, 2, false, std::nullopt},
        // The words keep the blank before the digits and the format adds
        // one; the second 10 is not repeated.
        {"Addition within 10, 20", std::nullopt, 2, 2, false, std::nullopt},
    };
    const auto rows = SummaryReportBuilder().getFormattedReportFor(*learner, sizes);
    EXPECT_EQ(textOf(rows), expected);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.maxSize.width, 2 * sizes.referenceSkillNameSize.width) << "a merged line is two names wide";
        EXPECT_EQ(row.maxSize.height, sizes.referenceSkillNameSize.height);
    }
}

// Skill 9 is on but completed, so it stays out. Skill 4 is struggling but still lands in state 2,
// like every line here.
TEST_F(ReportBuildersTest, ADomainsTestableSkillsMergeIntoGreyLines)
{
    // Switched on and unfinished: skills 4, 6 and 2.
    const auto studentDomain =
        StudentDomain::fetchUniqueWithPredicate(key("student.entityId") == 1 && key("domain.entityId") == 1);
    ASSERT_TRUE(studentDomain);
    const std::vector<RowText> expected = {
        {"Subtraction within 5, 12", std::nullopt, 2, 2, false, std::nullopt},
        {"Addition within 20", std::nullopt, 2, 2, false, std::nullopt},
    };
    const auto rows = MergedSkillNameBuilder().getFormattedNamesFor(*studentDomain, sizes);
    EXPECT_EQ(textOf(rows), expected);
    for (const auto& row : rows) {
        // Every line has the same grey, whatever group its skills are in.
        EXPECT_EQ(row.color, Color::fromBytes(166, 166, 166));
    }
}

TEST_F(ReportBuildersTest, ALearnerWithoutRowsGetsNoRowsFromAnyBuilder)
{
    const auto empty = learnerWithoutRows();
    ASSERT_TRUE(empty);
    // Learner 2 has no summaries, so both builders return empty lists.
    EXPECT_TRUE(DetailReportBuilder().getFormattedReportFor(*empty, sizes).empty());
    EXPECT_TRUE(SummaryReportBuilder().getFormattedReportFor(*empty, sizes).empty());
    EXPECT_TRUE(DetailReportBuilder().isDetailed());
    EXPECT_FALSE(SummaryReportBuilder().isDetailed());
    EXPECT_FALSE(MergedSkillNameBuilder().isDetailed());
}

// Our own curriculum, every topic and skill named as the bundle's seed data
// names them, one skill type a skill, for one learner who has mastered all
// but multiplication (struggling, 50) and division (not started).
class CurriculumLinesTest : public EquationStoreFixture {
protected:
    void SetUp() override
    {
        EquationStoreFixture::SetUp();
        // The seed folder is reached by going two levels up from QUORVANE_TEST_FIXTURES and then
        // into bundle/Assets/json/referenceData/seed.
        const auto seed = std::filesystem::path(QUORVANE_TEST_FIXTURES).parent_path().parent_path() / "bundle"
            / "Assets" / "json" / "referenceData" / "seed";
        const auto topics = readJson(seed / "topic.json");
        const auto skills = readJson(seed / "skill.json");
        // readJson returns a discarded value rather than throwing on a missing or broken file.
        // Such a value is not an array, so this assert catches it.
        ASSERT_TRUE(topics.is_array() && skills.is_array());
        learner = student(1);
        std::map<std::string, std::shared_ptr<Domain>> domains;
        std::map<std::string, std::shared_ptr<Topic>> byCode;
        int topicId = 0;
        for (const auto& made : topics) {
            // operator[] inserts the entry before domain() is called, so the first domain code met
            // gets id 1, the second id 2, and so on. Each new domain is switched on for the
            // learner.
            auto& inDomain = domains[made.at("domainCode").get<std::string>()];
            if (!inDomain) {
                inDomain = domain(static_cast<int>(domains.size()));
                domainSwitch(learner, inDomain, true);
            }
            // Topic ids run 1, 2, 3 and onward in the file's order.
            auto row = topic(++topicId, inDomain, made.at("category").get<std::string>(),
                             made.at("subCategory").get<std::string>());
            row->setName(made.at("name").get<std::string>());
            row->setSequence(made.at("sequence").get<int>());
            byCode[made.at("code").get<std::string>()] = row;
        }
        for (const auto& made : skills) {
            const int id = made.at("id").get<int>();
            const std::string topicCode = made.at("topicCode").get<std::string>();
            // A skill naming an unknown topic code stops the test here.
            ASSERT_TRUE(byCode.count(topicCode)) << topicCode;
            const auto row = skill(id, byCode[topicCode]);
            row->setName(made.at("name").get<std::string>());
            const auto type = skillType<SkillTypeAddition>(100 + id, row, id);
            // Multiplication skills are struggling at 50, division skills are not started at 0,
            // and every other skill is completed at 90.
            if (topicCode == "MULTIPLICATION") {
                summary(learner, type, RecordStatus::IN_PROGRESS)->setAccuracy(50.0);
            } else if (topicCode == "DIVISION") {
                summary(learner, type, RecordStatus::NOT_STARTED)->setAccuracy(0.0);
            } else {
                summary(learner, type, RecordStatus::COMPLETED)->setAccuracy(90.0);
            }
        }
        save();
    }

    static nlohmann::json readJson(const std::filesystem::path& file)
    {
        std::ifstream in(file);
        // The third argument turns exceptions off, so a parse error gives a discarded value.
        return nlohmann::json::parse(in, nullptr, false);
    }

    static std::vector<std::string> labelsOf(const std::vector<ReportDetailData>& rows)
    {
        std::vector<std::string> labels;
        for (const auto& row : rows) {
            labels.push_back(row.label);
        }
        return labels;
    }

    std::shared_ptr<Student> learner;
    ReportBuilder::Sizes sizes{20, 14, {200, 30}, {180, 24}, {50, 24}};
};

TEST_F(CurriculumLinesTest, AMergedLineNamesEveryTableOfTheSkillsItMerges)
{
    // "Times tables of 2, 5 and 10", "of 3 and 4" and "of 6, 7, 8 and 9" are
    // nine tables, not the first number of each name.
    const std::vector<std::string> summary = {
        "Add within 5, 10, 20, 100, 1000",
        "Subtract within 5, 10, 20, 100, 1000",
        "Add tens within 100",
        "Subtract tens within 100",
        "Multiples within 100",
        "Factors within 100",
        "Primes within 100",
        "Times tables of 2, 5, 10, 3, 4, 6, 7, 8, 9",
        "Divide by 2, 5, 10, 3, 4, 6, 7, 8, 9",
    };
    EXPECT_EQ(labelsOf(SummaryReportBuilder().getFormattedReportFor(*learner, sizes)), summary);

    // The pre-game summary's lines of the arithmetic domain: its unfinished skills.
    const auto arithmetic =
        StudentDomain::fetchUniqueWithPredicate(key("student.entityId") == 1 && key("domain.entityId") == 1);
    ASSERT_TRUE(arithmetic);
    EXPECT_EQ(labelsOf(MergedSkillNameBuilder().getFormattedNamesFor(*arithmetic, sizes)),
              (std::vector<std::string>{"Times tables of 2, 5, 10, 3, 4, 6, 7, 8, 9",
                                        "Divide by 2, 5, 10, 3, 4, 6, 7, 8, 9"}));
}

// This table uses averageRoundedAccuracy, which rounds half away from zero: 69.99 gives 70 even
// though the average is struggling. The next test's shownAccuracy gives 69 for it.
TEST(ReportGroupTest, SeventyDividesDoingWellFromStruggling)
{
    const struct {
        double average;
        int state;
        std::optional<int> shown;
    } cases[] = {
        {100.0, 0, 100},
        {70.0, 0, 70},
        {69.99, 1, 70},
        {69.4, 1, 69},
        {0.5, 1, 1},
        {0.49, 1, std::nullopt},
        {0.0001, 1, std::nullopt},
        {0.0, 2, std::nullopt},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.average);
        int matched = 0;
        for (const ReportGroup& group : ReportGroup::all()) {
            if (group.contains(entry.average)) {
                EXPECT_EQ(group.state, entry.state);
                ++matched;
            }
        }
        // The three groups must split the averages with no overlap and no gap.
        EXPECT_EQ(matched, 1) << "every average falls in exactly one group";
        EXPECT_EQ(SkillReport(nullptr, entry.average).averageRoundedAccuracy(), entry.shown);
    }
}

TEST(ReportGroupTest, AShownFigureNeverCrossesItsGroupsBound)
{
    // At and around both bounds (0 and 70): the group, and the figure shown.
    const struct {
        double average;
        int state;
        std::optional<int> shown;
    } cases[] = {
        {0.0, 2, std::nullopt},
        {0.0001, 1, std::nullopt},
        {0.49, 1, std::nullopt},
        {0.5, 1, 1},
        {1.5, 1, 2},
        {68.5, 1, 69},
        {69.4, 1, 69},
        {69.5, 1, 69},
        {69.6, 1, 69},
        {69.99, 1, 69},
        {69.99999999, 1, 69},
        {70.0, 0, 70},
        {70.00000001, 0, 70},
        {70.4, 0, 70},
        {70.5, 0, 71},
        {99.5, 0, 100},
        {100.0, 0, 100},
    };
    for (const auto& entry : cases) {
        // Twelve digits keep values such as 69.99999999 apart from 70 in the trace.
        SCOPED_TRACE(testing::Message() << std::setprecision(12) << entry.average);
        const SkillReport report(nullptr, entry.average);
        // Struggling figures stop at 69, so 69.5 and 69.99999999 show 69, while a doing-well 70.5
        // shows 71.
        const auto shown = ReportGroup::shownAccuracy(report);
        EXPECT_EQ(shown, entry.shown);
        for (const ReportGroup& group : ReportGroup::all()) {
            if (group.contains(report)) {
                EXPECT_EQ(group.state, entry.state);
            }
        }
        if (shown) {
            // A shown figure of kDoingWellAccuracy or more must come only from the doing-well
            // group.
            EXPECT_EQ(*shown >= ReportGroup::kDoingWellAccuracy, entry.state == ReportGroup::kDoingWell)
                << "the figure stands in the other group";
        }
    }
}

// A skill type's accuracy goes below 0 when wrong answers outweigh right
// ones, and a stored one may hold anything: the figure a parent reads is a
// score held within 0 to 100, worded as a score. The groups stay those of
// the averages as they are.
TEST(ReportGroupTest, TheShownScoreStaysWithinNoughtAndAHundredAndReadsAsAScore)
{
    const struct {
        double average;
        int state;
        std::optional<int> shown;
        const char* text;
    } cases[] = {
        {-10.0, 1, std::nullopt, ""},  {-0.4, 1, std::nullopt, ""},
        {-1e300, 1, std::nullopt, ""}, {45.0, 1, 45, "Score 45%"},
        {100.4, 0, 100, "Score 100%"}, {130.0, 0, 100, "Score 100%"},
        {1e300, 0, 100, "Score 100%"}, {std::numeric_limits<double>::infinity(), 0, std::nullopt, ""},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.average);
        const SkillReport report(nullptr, entry.average);
        // Negative averages show nothing and stay struggling. Averages above 100, up to 1e300,
        // show 100. Infinity is doing well but shows nothing.
        const auto shown = ReportGroup::shownAccuracy(report);
        EXPECT_EQ(shown, entry.shown);
        // A figure reads as "Score N%", for example "Score 45%", and a missing figure reads as an
        // empty string.
        EXPECT_EQ(shown ? ReportDetailData::scoreText(*shown) : std::string(), entry.text);
        for (const ReportGroup& group : ReportGroup::all()) {
            if (group.contains(report)) {
                EXPECT_EQ(group.state, entry.state);
            }
        }
    }
}

} // namespace
} // namespace quorvane
