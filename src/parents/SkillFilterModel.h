#pragma once
// The switches of the skill filter without their widgets: the learner's
// topics folded from the detailed report (one list a topic, topic row first),
// the master "Toggle All Skills" row, which rows a switch carries along, the
// store writes each change makes and whether anything was switched at all.
// The filter view owns one per showing and mirrors its rows on its switches.
// Main thread only; the store writes are handed to a writer in their order.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "parents/ReportDetailData.h"

namespace quorvane {

class SkillFilterModel {
public:
    static constexpr const char* ToggleAllSkillsLabel = "Toggle All Skills";
    // Switch tags: the master, then topic n at 500 + 100 n and its row i at
    // 500 + 100 n + i (i = 0 is the topic row itself).
    static constexpr std::int64_t MasterTag = 400;
    static constexpr std::int64_t FirstTopicTag = 500;
    static constexpr std::int64_t TopicTagStep = 100;
    static constexpr const char* SwitchCategory = "Parent";
    // Spelled as the analytics reports have always received it.
    static constexpr const char* SwitchAction = "SkillSwitchOperatred";

    // One topic's rows: element 0 the topic row, then its skills by entityId.
    struct Topic {
        std::string label;
        std::vector<ReportDetailData> rows;
    };
    // Switches the learner's skills (entityIds) on or off in the store.
    using SkillWriter = std::function<void(std::int32_t studentId, const std::vector<std::int32_t>& skillIds, bool on)>;
    // Told once for every switch a person operates.
    using SwitchLogger = std::function<void()>;

    // The detailed report's rows folded into one list a topic, topics in the
    // order they first appear; a topic is on when any of its topic rows is.
    static std::vector<Topic> buildTopicVsSkillDictionary(const std::vector<ReportDetailData>& rows);

    SkillFilterModel(std::int32_t studentId, const std::vector<ReportDetailData>& rows, ReportDetailData masterRow,
                     SkillWriter writer, SwitchLogger logger);

    // A switch operated by hand: logged, then applied.
    void switchChanged(std::int64_t tag, bool on);
    // Applies one switch change: the rows it carries along take its state,
    // their skills are written, the master follows the topics.
    void performActionsOnSwitchChanged(std::int64_t tag, bool on);
    // The tags of the rows a change of that switch to `on` touches, the
    // acting switch first.
    std::vector<std::int64_t> getImpactedReportDetailsFor(std::int64_t tag, bool on) const;
    // The master is on while any topic is.
    void updateMasterSwitchIfRequired();
    // A new grade: everything off, then the grade's skills that have a
    // switch on, one by one in the order given.
    void applyGrade(const std::vector<std::int32_t>& gradeSkillIds);

    // The row behind a switch tag; none for a tag without a row.
    const ReportDetailData* rowFor(std::int64_t tag) const;
    ReportDetailData* rowFor(std::int64_t tag);
    std::optional<std::int64_t> tagOfSkill(std::int32_t skillId) const;
    // Every switch tag, master first, in display order.
    std::vector<std::int64_t> allTags() const;

    const std::vector<Topic>& getTopics() const { return topics; }
    const ReportDetailData& getMasterRow() const { return masterRow; }
    bool isSwitchOperated() const { return switchOperated; }

private:
    static bool isTopicTag(std::int64_t tag) { return tag >= FirstTopicTag && tag % TopicTagStep == 0; }
    Topic* topicOf(std::int64_t tag);
    const Topic* topicOf(std::int64_t tag) const;

    std::int32_t studentId;
    std::vector<Topic> topics;
    ReportDetailData masterRow;
    SkillWriter writer;
    SwitchLogger logger;
    bool switchOperated = false;
};

} // namespace quorvane
