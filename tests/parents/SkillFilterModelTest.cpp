// The skill filter's switch rules without widgets: topics folded from the
// detailed report, the rows each switch carries along, the skills written to
// the store in order, the master following the topics, and a new grade.
#include "parents/SkillFilterModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quorvane {
namespace {

// Topic rows carry no skill id; `on` becomes the row's isEnabled and `state` its
// studentSkillState, both of which the dictionary test reads back.
ReportDetailData topicRow(const std::string& label, bool on, int state = 0)
{
    return ReportDetailData(label, std::nullopt, ReportDetailData::kTopicLevel, Color::black(), 10, Size{1, 1}, state,
                            std::nullopt, on);
}

// A skill row carries its id twice: in the label, as "skill 3", and as the skill id that the model
// writes to the store.
ReportDetailData skillRow(int id, bool on, int state = 0)
{
    return ReportDetailData("skill " + std::to_string(id), 50, ReportDetailData::kSkillLevel, Color::black(), 10,
                            Size{1, 1}, state, id, on);
}

// The master row is passed switched on with state 2. The last test still shows the master off when
// every topic is off, so the model sets the master from the topics and not from this row.
ReportDetailData masterRow()
{
    return ReportDetailData(SkillFilterModel::ToggleAllSkillsLabel, std::nullopt, ReportDetailData::kToggleAllLevel,
                            Color::black(), 15, Size{1, 1}, 2, std::nullopt, true);
}

// Records one call of the store callback: the skill ids and the state written with them. The
// defaulted == lets EXPECT_EQ compare whole lists of writes, and the operator<< below prints a
// failing write as "on [ 1 2 ]".
struct Write {
    std::vector<std::int32_t> skills;
    bool on;
    bool operator==(const Write&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Write& write)
{
    out << (write.on ? "on [" : "off [");
    for (const auto id : write.skills) {
        out << ' ' << id;
    }
    return out << " ]";
}

// Learner 7: "Addition" with skills 1 and 2, "Subtraction" with skill 3.
struct Filter {
    // The write callback checks that each call is for learner 7 and records it, and the second
    // callback only counts its calls. Members are built in declaration order, so writes and logged
    // already exist when the model's constructor receives these lambdas.
    explicit Filter(std::vector<ReportDetailData> rows)
        : model(
            7, rows, masterRow(),
            [this](std::int32_t student, const std::vector<std::int32_t>& ids, bool on) {
                EXPECT_EQ(student, 7);
                writes.push_back({ids, on});
            },
            [this] { ++logged; })
    {}
    // This assumes that every tag from allTags has a row, because a null from rowFor here would be
    // dereferenced.
    std::vector<bool> states() const
    {
        std::vector<bool> shown;
        for (const auto tag : model.allTags()) {
            shown.push_back(model.rowFor(tag)->isEnabled);
        }
        return shown;
    }
    std::vector<Write> writes;
    int logged = 0;
    SkillFilterModel model;
};

// Tags follow display order: master 400, Addition 500 with skills 501 and 502, and Subtraction 600
// with skill 601.
std::vector<ReportDetailData> rowsWith(bool add, bool one, bool two, bool sub, bool three)
{
    return {topicRow("Addition", add), skillRow(1, one), skillRow(2, two), topicRow("Subtraction", sub),
            skillRow(3, three)};
}

TEST(SkillFilterModelTest, ATopicInTwoGroupsIsOneListOfItsSkillsByIdOnWhenAnyRowIs)
{
    // Doing well: Subtraction (skill 9); struggling: Addition (skill 5);
    // not started: Subtraction again (skills 4 and 6), switched on.
    const std::vector<ReportDetailData> rows = {
        topicRow("Subtraction", false, 0), skillRow(9, false, 0), topicRow("Addition", true, 1), skillRow(5, true, 1),
        topicRow("Subtraction", true, 2),  skillRow(6, true, 2),  skillRow(4, false, 2)};
    // Topics come out in the order of their first row, so Subtraction leads because it is seen
    // first as doing well. Its two groups merge into one topic row, followed by its skills sorted
    // by id: 4, 6, 9.
    const auto topics = SkillFilterModel::buildTopicVsSkillDictionary(rows);
    ASSERT_EQ(topics.size(), 2u);
    EXPECT_EQ(topics[0].label, "Subtraction");
    EXPECT_EQ(topics[1].label, "Addition");
    std::vector<std::string> labels;
    for (const auto& row : topics[0].rows) {
        labels.push_back(row.label);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Subtraction", "skill 4", "skill 6", "skill 9"}));
    EXPECT_EQ(topics[0].rows.front().level, ReportDetailData::kTopicLevel);
    // The kept row is the first Subtraction row, with state 0 and switched off. It still reads as
    // on because a later Subtraction row and skill 6 are on.
    EXPECT_EQ(topics[0].rows.front().studentSkillState, 0) << "the first topic row is kept";
    EXPECT_TRUE(topics[0].rows.front().isEnabled);
    EXPECT_EQ(topics[1].rows.size(), 2u);
}

TEST(SkillFilterModelTest, EachSwitchCarriesItsRowsAndWritesTheirSkills)
{
    // States in display order: master, Addition, 1, 2, Subtraction, 3.
    const struct Case {
        const char* name;
        std::vector<ReportDetailData> rows;
        std::int64_t tag;
        bool on;
        std::vector<std::int64_t> impacted;
        std::vector<bool> after;
        Write write;
    } cases[] = {
        {"master off",
         rowsWith(true, true, false, true, true),
         400,
         false,
         {400, 500, 501, 502, 600, 601},
         {false, false, false, false, false, false},
         {{1, 2, 3}, false}},
        {"a topic on",
         rowsWith(false, false, false, false, false),
         500,
         true,
         {500, 501, 502},
         {true, true, true, true, false, false},
         {{1, 2}, true}},
        {"a skill on under a topic that is off",
         rowsWith(false, false, false, true, true),
         502,
         true,
         {502, 500},
         {true, true, false, true, true, true},
         {{2}, true}},
        {"the last skill of a topic off",
         rowsWith(true, true, false, false, false),
         501,
         false,
         {501, 500},
         {false, false, false, false, false, false},
         {{1}, false}},
        {"a skill off while another is on",
         rowsWith(true, true, true, false, false),
         502,
         false,
         {502},
         {true, true, true, false, false, false},
         {{2}, false}},
        {"a skill on beside one already on",
         rowsWith(true, true, false, false, false),
         502,
         true,
         {502},
         {true, true, true, true, false, false},
         {{2}, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Filter filter(c.rows);
        // Impact is asked before switchChanged, so it reflects the starting rows. Skill 502
        // switched on pulls in its topic 500, and the last skill on, 501, switched off drops its
        // topic. A skill beside another that stays on touches only itself.
        EXPECT_EQ(filter.model.getImpactedReportDetailsFor(c.tag, c.on), c.impacted);
        filter.model.switchChanged(c.tag, c.on);
        EXPECT_EQ(filter.states(), c.after);
        // Each switch makes exactly one write, and that write holds only skill ids, not topic or
        // master tags. Switching the master off writes 1, 2 and 3 together.
        EXPECT_EQ(filter.writes, std::vector<Write>{c.write});
        // A switch moved by hand calls the log callback exactly once.
        EXPECT_EQ(filter.logged, 1);
        EXPECT_TRUE(filter.model.isSwitchOperated());
    }
}

TEST(SkillFilterModelTest, ANewGradeSwitchesAllOffThenItsListedSkillsOnInOrder)
{
    Filter filter(rowsWith(true, true, true, false, false));
    EXPECT_FALSE(filter.model.isSwitchOperated());
    // Skill 42 is taught by the grade but has no switch here: skipped.
    filter.model.applyGrade({3, 42, 2});
    EXPECT_EQ(filter.writes, (std::vector<Write>{{{1, 2, 3}, false}, {{3}, true}, {{2}, true}}));
    // Only skills 2 and 3 end on, so both topics and the master are on through them while skill 1
    // is off.
    EXPECT_EQ(filter.states(), (std::vector<bool>{true, true, false, true, true, true}));
    // applyGrade never calls the log callback, yet it still makes isSwitchOperated true.
    EXPECT_EQ(filter.logged, 0) << "nobody's hand moved these switches";
    EXPECT_TRUE(filter.model.isSwitchOperated());
}

TEST(SkillFilterModelTest, TheMasterStartsOffWithEveryTopicOffAndTagsFindTheirRows)
{
    Filter filter(rowsWith(false, false, false, false, false));
    EXPECT_FALSE(filter.model.getMasterRow().isEnabled);
    // Skill 3 is the first skill of the second topic, so its tag is 600 + 1.
    EXPECT_EQ(filter.model.tagOfSkill(3), 601);
    EXPECT_EQ(filter.model.tagOfSkill(8), std::nullopt);
    // 503 would be a third skill of Addition and 700 a third topic. Neither exists, so both give
    // null, and an unknown tag's impact list is empty.
    EXPECT_EQ(filter.model.rowFor(503), nullptr);
    EXPECT_EQ(filter.model.rowFor(700), nullptr);
    EXPECT_TRUE(filter.model.getImpactedReportDetailsFor(900, true).empty());
}

} // namespace
} // namespace quorvane
