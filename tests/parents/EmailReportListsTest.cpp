// What the shipped report e-mail tells a parent under each heading: a
// skill's figure is its score, within 0 to 100, never a share "correct";
// skills not started are listed as waiting only when switched on, and those
// switched off (earlier grades' skills of an older learner) under their own
// heading.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/model/SkillTypeAddition.h"
#include "data/model/Topic.h"
#include "equations/EquationStoreFixture.h"
#include "parents/EmailReportBuilder.h"
#include "parents/SummaryReportBuilder.h"
#include "platform/foundation/FileLocations.h"

namespace quorvane::emaillists {
namespace {

class EmailReportListsTest : public EquationStoreFixture {
protected:
    struct Made {
        int id;
        const char* name;
        // One skill type a value: its status and accuracy.
        std::vector<std::pair<const char*, double>> types;
        bool switchedOn;
    };

    void SetUp() override
    {
        EquationStoreFixture::SetUp();
        ann = student(1);
        ann->setFirstname(std::string("Ann"));
        addition = topic(10, domain(1), "ADD", "A");
        addition->setName(std::string("Addition"));
        addition->setSequence(1);
    }

    // The skills, each with its skill types' summaries for the learner.
    void make(const std::shared_ptr<Student>& of, const std::vector<Made>& skills)
    {
        for (const auto& made : skills) {
            auto row = skill(made.id, addition);
            row->setName(std::string(made.name));
            for (const auto& [status, accuracy] : made.types) {
                ++lastTypeId;
                summary(of, skillType<SkillTypeAddition>(lastTypeId, row, lastTypeId), status, made.switchedOn)
                    ->setAccuracy(accuracy);
            }
        }
        save();
    }

    std::string shippedReport(const Student& of) const
    {
        const auto text =
            FileLocations::readFile(std::filesystem::path(QUORVANE_TEST_BUNDLE) / "Assets/email/email.html");
        EXPECT_TRUE(text.has_value());
        return EmailReportBuilder("abc")
            .buildReportFor(of, text.value_or(""), EmailSubscription("a@b.co", false))
            .email;
    }

    std::shared_ptr<Student> ann;
    std::shared_ptr<Topic> addition;
    int lastTypeId = 0;
};

TEST_F(EmailReportListsTest, EachFigureIsAScoreWithinNoughtAndAHundred)
{
    // One wrong answer leaves its type at -10 and the untouched one at 100.
    make(ann,
         {{1, "Add within 100", {{RecordStatus::IN_PROGRESS, -10.0}, {RecordStatus::IN_PROGRESS, 100.0}}, true},
          {2, "Add within 1000", {{RecordStatus::IN_PROGRESS, -10.0}, {RecordStatus::NOT_STARTED, 0.0}}, true},
          {3, "Add within 2000", {{RecordStatus::COMPLETED, 130.0}}, true}});
    const std::string html = shippedReport(*ann);
    EXPECT_NE(html.find("Add within 100 <span"), std::string::npos) << html;
    const struct {
        const char* text;
        bool shown;
    } cases[] = {
        {"&middot; Score 45%</span>", true},
        {"&middot; Score 100%</span>", true},
        {"correct", false},
        {"-10", false},
        {"130", false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.text);
        EXPECT_EQ(html.find(entry.text) != std::string::npos, entry.shown) << html;
    }
    // The skill that stands at -10 is listed as struggling, with no figure.
    const auto struggling = html.find("Add within 1000");
    ASSERT_NE(struggling, std::string::npos);
    EXPECT_EQ(html.substr(struggling, html.find("</div>", struggling) - struggling), "Add within 1000");
}

TEST_F(EmailReportListsTest, OnlySwitchedOnSkillsWaitAlongTheAdventure)
{
    // The same three skills; the older learner's grade switched the first
    // two off.
    const struct {
        int id;
        const char* name;
        bool earlierSkillsOn;
        const char* waiting;
        const char* switchedOff;
    } cases[] = {
        {1, "a younger learner", true, "Add within 5, 10, 100", nullptr},
        {2, "an older learner", false, "Add within 100", "Add within 5, 10"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        auto learner = entry.id == 1 ? ann : student(entry.id);
        const int skillIds = 10 * entry.id;
        make(learner,
             {{skillIds + 1, "Add within 5", {{RecordStatus::NOT_STARTED, 0.0}}, entry.earlierSkillsOn},
              {skillIds + 2, "Add within 10", {{RecordStatus::NOT_STARTED, 0.0}}, entry.earlierSkillsOn},
              {skillIds + 3, "Add within 100", {{RecordStatus::NOT_STARTED, 0.0}}, true}});
        const std::string html = shippedReport(*learner);
        const auto waiting = html.find("Skills waiting further along the adventure.");
        const auto off = html.find(">Switched off<");
        const auto footer = html.find("Skills can be switched on or off");
        ASSERT_NE(waiting, std::string::npos);
        ASSERT_NE(footer, std::string::npos);
        const auto line = html.find(std::string(">") + entry.waiting + "<", waiting);
        EXPECT_LT(line, std::min(off, footer)) << html;
        if (entry.switchedOff) {
            ASSERT_NE(off, std::string::npos) << html;
            EXPECT_LT(html.find(std::string(">") + entry.switchedOff + "<", off), footer) << html;
        } else {
            EXPECT_EQ(off, std::string::npos) << "no heading over nothing";
        }
        // Between them the two lists name each skill once.
        const SummaryReportBuilder builder;
        std::vector<std::string> labels;
        for (const bool on : {true, false}) {
            for (const auto& row : builder.notStartedLinesFor(*learner, on, {})) {
                labels.push_back(row.label);
            }
        }
        std::vector<std::string> expected{entry.waiting};
        if (entry.switchedOff) {
            expected.emplace_back(entry.switchedOff);
        }
        EXPECT_EQ(labels, expected);
    }
}

} // namespace
} // namespace quorvane::emaillists
