/*
 * Loads both pattern files once, when the shared instance is first built, through the bundle and
 * PatternFileReader. It then serves random picks: the learner's stored level is adjusted for the
 * mode, the last fitting group in file order is chosen, and one of its patterns is copied out at
 * random with QuorvaneRandom. A missing or invalid file leaves its list empty, so every request
 * that reads that list returns null.
 */
#include "equations/generators/PatternGenerator.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include <spdlog/spdlog.h>

#include "data/model/StudentLevel.h"
#include "data/util/QuorvaneRandom.h"
#include "equations/generators/PatternFileReader.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileLocations.h"

namespace quorvane {

namespace {
constexpr const char* NamePlaceholder = "%@";
} // namespace

PatternGenerator& PatternGenerator::getSharedInstance()
{
    // As a function-local static, the instance, and with it both file reads, is built on the first
    // call.
    static PatternGenerator generator;
    return generator;
}

PatternGenerator::PatternGenerator()
    : fourRowGroups(load(FourRowPatternsName, FourRows)), sixRowGroups(load(SixRowPatternsName, SixRows))
{}

std::string PatternGenerator::patternPath(const std::string& name)
{
    std::string path = PatternPathFormat;
    // The format's %@ is swapped for the name, so board_patterns~4 becomes
    // Assets/json/board_patterns~4.json.
    path.replace(path.find(NamePlaceholder), std::string(NamePlaceholder).size(), name);
    return path;
}

std::vector<PatternDetailsForStudentLevel> PatternGenerator::load(const std::string& name, int rows)
{
    const auto path = Bundle::mainBundle().pathForResource(patternPath(name), "");
    // A missing resource and an unreadable file both end in the same error and an empty list.
    const auto text = path ? FileLocations::readFile(*path) : std::nullopt;
    if (!text) {
        spdlog::error("Board pattern file {} is missing", patternPath(name));
        return {};
    }
    return fillPatterns(*text, rows, name);
}

std::vector<PatternDetailsForStudentLevel> PatternGenerator::fillPatterns(const std::string& text, int rows,
                                                                          const std::string& name)
{
    return PatternFileReader::read(text, rows, name);
}

const std::vector<PatternDetailsForStudentLevel>& PatternGenerator::getPatternDetailsFor(int maxRows) const
{
    // Any row count other than 4, including 5 or 0, reads the 6-row groups.
    return maxRows == FourRows ? fourRowGroups : sixRowGroups;
}

int PatternGenerator::levelForMode(int level, int mode)
{
    // Story mode caps the level and every other mode raises it. For example, level 5 in story
    // gives 3, and level 1 in practice gives 4. Level 0 stays 0 in story but becomes 4 elsewhere.
    return mode == StoryMode ? std::min(level, HighestStoryLevel) : std::max(level, LowestPlayLevel);
}

int PatternGenerator::getLevelFor(std::int32_t studentId, int mode)
{
    const auto row = StudentLevel::getLevelFor(studentId);
    // A learner with no level row and one with no current level both count as level 0.
    const int level = row ? row->currentLevel().value_or(0) : 0;
    return levelForMode(level, mode);
}

const PatternDetailsForStudentLevel* PatternGenerator::choosePatternGroupForLevel(int level, int maxRows) const
{
    const PatternDetailsForStudentLevel* chosen = nullptr;
    for (const auto& group : getPatternDetailsFor(maxRows)) {
        // The loop stops at the first group above the level and keeps the one before it. With
        // groups at minLevel 0, 2 and 4, level 3 picks the group at 2, and a level below the first
        // group picks none.
        if (group.minLevel() > level) {
            break;
        }
        chosen = &group;
    }
    return chosen;
}

const PatternDetailsForStudentLevel* PatternGenerator::choosePatternStudentLevelFor(std::int32_t studentId, int mode,
                                                                                    int maxRows) const
{
    return choosePatternGroupForLevel(getLevelFor(studentId, mode), maxRows);
}

std::shared_ptr<PatternDetail> PatternGenerator::generateBoardPatternFor(std::int32_t studentId, int mode, int maxRows)
{
    const auto* group = choosePatternStudentLevelFor(studentId, mode, maxRows);
    if (!group || group->patterns().empty()) {
        return nullptr;
    }
    const int last = static_cast<int>(group->patterns().size()) - 1;
    // The draw's upper bound is the last index, size minus one.
    const int index = QuorvaneRandom::getSharedInstance().randomBetween(0, last);
    // The pattern is copied into a new shared object, so the caller may change it without touching
    // the loaded groups.
    return std::make_shared<PatternDetail>(group->patterns()[static_cast<std::size_t>(index)]);
}

} // namespace quorvane
