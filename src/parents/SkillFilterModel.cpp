/*
 * Folds the detailed report's rows into one list per topic and applies switch changes to those
 * lists. The constructor builds the topics and derives the master from them. Each change goes
 * through getImpactedReportDetailsFor to choose the rows it carries, sets those rows, hands their
 * positive entityIds to the writer in one call, then recomputes the master. topicOf, rowFor,
 * tagOfSkill and allTags all share the tag layout 500 + 100 n + i, so tags and rows map both ways
 * without a lookup table.
 */
#include "parents/SkillFilterModel.h"

#include <algorithm>
#include <utility>

namespace quorvane {

std::vector<SkillFilterModel::Topic>
SkillFilterModel::buildTopicVsSkillDictionary(const std::vector<ReportDetailData>& rows)
{
    std::vector<Topic> folded;
    // Points into folded and is taken again after each push_back, which only happens at a topic
    // row, so a reallocation never leaves it dangling.
    Topic* current = nullptr;
    for (const ReportDetailData& row : rows) {
        if (row.level == ReportDetailData::kTopicLevel) {
            // Topics are matched by label alone, so two topic rows with the same label in
            // different groups merge into one topic.
            auto found = std::find_if(folded.begin(), folded.end(),
                                      [&](const Topic& topic) { return topic.label == row.label; });
            if (found == folded.end()) {
                folded.push_back(Topic{row.label, {}});
                found = std::prev(folded.end());
            }
            current = &*found;
            // A topic met again in a later group keeps its first row, which
            // is on when either row is.
            if (!current->rows.empty()) {
                current->rows.front().isEnabled = current->rows.front().isEnabled || row.isEnabled;
                continue;
            }
        }
        // Rows before the first topic row have no current topic and are dropped. A topic row goes
        // in only while its topic is still empty, and other non-skill levels are dropped, so
        // element 0 of every topic is its topic row.
        if (current && (row.level == ReportDetailData::kSkillLevel || current->rows.empty())) {
            current->rows.push_back(row);
        }
    }
    for (Topic& topic : folded) {
        // Element 0 stays in place and only the skills are sorted. A missing entityId counts as 0,
        // so skills without an id come first, and stable_sort keeps report order among equal ids.
        // Every topic holds at least its topic row, so std::next stays in range.
        std::stable_sort(std::next(topic.rows.begin()), topic.rows.end(),
                         [](const ReportDetailData& a, const ReportDetailData& b) {
                             return a.entityId.value_or(0) < b.entityId.value_or(0);
                         });
    }
    return folded;
}

SkillFilterModel::SkillFilterModel(std::int32_t studentId, const std::vector<ReportDetailData>& rows,
                                   ReportDetailData masterRow, SkillWriter writer, SwitchLogger logger)
    : studentId(studentId), topics(buildTopicVsSkillDictionary(rows)), masterRow(std::move(masterRow)),
      writer(std::move(writer)), logger(std::move(logger))
{
    // The caller's masterRow.isEnabled is overwritten here. For example, a master passed in as on
    // while no topic is on starts off.
    updateMasterSwitchIfRequired();
}

void SkillFilterModel::switchChanged(std::int64_t tag, bool on)
{
    if (logger) {
        logger();
    }
    performActionsOnSwitchChanged(tag, on);
}

void SkillFilterModel::performActionsOnSwitchChanged(std::int64_t tag, bool on)
{
    std::vector<std::int32_t> skillIds;
    for (const std::int64_t impacted : getImpactedReportDetailsFor(tag, on)) {
        ReportDetailData* row = rowFor(impacted);
        if (!row) {
            continue;
        }
        row->isEnabled = on;
        // Topic rows and the master have no positive entityId, so they change state but add
        // nothing to the list sent to the store.
        if (row->entityId.value_or(0) > 0) {
            skillIds.push_back(*row->entityId);
        }
    }
    // Set by every applied change, including those made by applyGrade. The writer is called even
    // when the list is empty.
    switchOperated = true;
    if (writer) {
        writer(studentId, skillIds, on);
    }
    updateMasterSwitchIfRequired();
}

std::vector<std::int64_t> SkillFilterModel::getImpactedReportDetailsFor(std::int64_t tag, bool on) const
{
    if (tag == MasterTag) {
        return allTags();
    }
    const Topic* topic = topicOf(tag);
    if (!topic) {
        return {};
    }
    // Worked example: tag 713 gives base 700, which topicOf maps to topic 2, and row index 13.
    const std::int64_t base = tag - tag % TopicTagStep;
    std::vector<std::int64_t> impacted;
    if (isTopicTag(tag)) {
        for (std::size_t i = 0; i < topic->rows.size(); ++i) {
            impacted.push_back(base + static_cast<std::int64_t>(i));
        }
        return impacted;
    }
    impacted.push_back(tag);
    const bool topicOn = topic->rows.front().isEnabled;
    // Turning a skill on also turns on its topic. Turning off the last lit skill also turns the
    // topic off. Example: a topic has rows [topic, A, B], A is off, and B goes off at tag 502. No
    // other skill is on, so the result is {502, 500}.
    if (on && !topicOn) {
        impacted.push_back(base);
    } else if (!on && topicOn) {
        const auto index = static_cast<std::size_t>(tag % TopicTagStep);
        bool anotherOn = false;
        for (std::size_t i = 1; i < topic->rows.size(); ++i) {
            anotherOn = anotherOn || (i != index && topic->rows[i].isEnabled);
        }
        if (!anotherOn) {
            impacted.push_back(base);
        }
    }
    return impacted;
}

void SkillFilterModel::updateMasterSwitchIfRequired()
{
    masterRow.isEnabled = std::any_of(topics.begin(), topics.end(), [](const Topic& topic) {
        return !topic.rows.empty() && topic.rows.front().isEnabled;
    });
}

void SkillFilterModel::applyGrade(const std::vector<std::int32_t>& gradeSkillIds)
{
    std::vector<std::int64_t> tags;
    for (const std::int32_t skillId : gradeSkillIds) {
        if (const auto tag = tagOfSkill(skillId)) {
            tags.push_back(*tag);
        }
    }
    // Tags are gathered first, and skill ids without a switch are skipped. Then every row goes
    // off, with one write of all skills off. After that, the grade's skills come back on one at a
    // time, and each one also lights its topic.
    performActionsOnSwitchChanged(MasterTag, false);
    for (const std::int64_t tag : tags) {
        performActionsOnSwitchChanged(tag, true);
    }
}

const SkillFilterModel::Topic* SkillFilterModel::topicOf(std::int64_t tag) const
{
    if (tag < FirstTopicTag) {
        return nullptr;
    }
    // Integer division maps 500..599 to topic 0 and 600..699 to topic 1. An index past the last
    // topic gives null.
    const auto index = static_cast<std::size_t>((tag - FirstTopicTag) / TopicTagStep);
    return index < topics.size() ? &topics[index] : nullptr;
}

SkillFilterModel::Topic* SkillFilterModel::topicOf(std::int64_t tag)
{
    return const_cast<Topic*>(std::as_const(*this).topicOf(tag));
}

const ReportDetailData* SkillFilterModel::rowFor(std::int64_t tag) const
{
    if (tag == MasterTag) {
        return &masterRow;
    }
    const Topic* topic = topicOf(tag);
    // Because the first topic tag is a multiple of the step, tag % 100 is the row index within the
    // topic.
    const auto index = static_cast<std::size_t>(tag % TopicTagStep);
    return topic && index < topic->rows.size() ? &topic->rows[index] : nullptr;
}

ReportDetailData* SkillFilterModel::rowFor(std::int64_t tag)
{
    return const_cast<ReportDetailData*>(std::as_const(*this).rowFor(tag));
}

std::optional<std::int64_t> SkillFilterModel::tagOfSkill(std::int32_t skillId) const
{
    for (std::size_t n = 0; n < topics.size(); ++n) {
        const auto& rows = topics[n].rows;
        // Starts at 1 so topic rows never match. The first topic holding the skill wins.
        for (std::size_t i = 1; i < rows.size(); ++i) {
            if (rows[i].entityId == skillId) {
                return FirstTopicTag + TopicTagStep * static_cast<std::int64_t>(n) + static_cast<std::int64_t>(i);
            }
        }
    }
    return std::nullopt;
}

std::vector<std::int64_t> SkillFilterModel::allTags() const
{
    std::vector<std::int64_t> tags{MasterTag};
    for (std::size_t n = 0; n < topics.size(); ++n) {
        for (std::size_t i = 0; i < topics[n].rows.size(); ++i) {
            tags.push_back(FirstTopicTag + TopicTagStep * static_cast<std::int64_t>(n) + static_cast<std::int64_t>(i));
        }
    }
    return tags;
}

} // namespace quorvane
