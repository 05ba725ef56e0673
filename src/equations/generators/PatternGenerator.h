#pragma once
// Board patterns: loads the pattern files shipped with the game, one for
// boards of 4 rows and one for boards of 6, and picks a pattern at random
// among those meant for the learner's level, which depends on the play
// mode (story boards stay at level 3 or below, other boards at 4 or above).
// Patterns are checked on load; a bad pattern or an empty group is dropped
// with a log line. One shared instance, made on first use; main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/names/PlayModes.h"
#include "equations/generators/PatternDetailsForStudentLevel.h"
#include "equations/generators/PatternFileReader.h"

namespace quorvane {

class PatternGenerator {
public:
    static constexpr const char* PatternPathFormat = "Assets/json/%@.json";
    static constexpr const char* FourRowPatternsName = "board_patterns~4";
    static constexpr const char* SixRowPatternsName = "board_patterns~6";
    static constexpr int FourRows = 4;
    static constexpr int SixRows = 6;
    static constexpr int BoardColumns = PatternFileReader::kBoardColumns;
    // Play modes of the board.
    static constexpr int StoryMode = PlayModes::StoryMode;
    static constexpr int PracticeMode = PlayModes::PracticeMode;
    static constexpr int TwoDevicesMode = PlayModes::TwoDevicesMode;
    static constexpr int SplitScreenMode = PlayModes::SplitScreenMode;
    // Story boards use patterns up to this level, the others from the next.
    static constexpr int HighestStoryLevel = 3;
    static constexpr int LowestPlayLevel = 4;

    static PatternGenerator& getSharedInstance();

    // Loads both files from the bundle now.
    PatternGenerator();

    // A pattern for the learner's level in the mode, from the 4-row file for
    // 4 rows and the 6-row file otherwise; null when no group fits.
    std::shared_ptr<PatternDetail> generateBoardPatternFor(std::int32_t studentId, int mode, int maxRows);
    // The last group whose minLevel is not above the level, or none.
    const PatternDetailsForStudentLevel* choosePatternStudentLevelFor(std::int32_t studentId, int mode,
                                                                      int maxRows) const;
    const PatternDetailsForStudentLevel* choosePatternGroupForLevel(int level, int maxRows) const;
    const std::vector<PatternDetailsForStudentLevel>& getPatternDetailsFor(int maxRows) const;
    // The learner's level (0 without a level row), capped for story boards
    // and raised for the others.
    static int getLevelFor(std::int32_t studentId, int mode);
    static int levelForMode(int level, int mode);

    // The valid groups of a pattern file's text for boards of `rows` rows.
    static std::vector<PatternDetailsForStudentLevel> fillPatterns(const std::string& text, int rows,
                                                                   const std::string& name);
    // The resource path of a pattern file's name.
    static std::string patternPath(const std::string& name);

    const std::vector<PatternDetailsForStudentLevel>& patternDetails4() const { return fourRowGroups; }
    const std::vector<PatternDetailsForStudentLevel>& patternDetails6() const { return sixRowGroups; }

private:
    static std::vector<PatternDetailsForStudentLevel> load(const std::string& name, int rows);

    std::vector<PatternDetailsForStudentLevel> fourRowGroups;
    std::vector<PatternDetailsForStudentLevel> sixRowGroups;
};

} // namespace quorvane
