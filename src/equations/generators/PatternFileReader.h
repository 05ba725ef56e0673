#pragma once
// Reads a board pattern file: a JSON array of level groups, each an integer
// "minLevel" and "patterns", every pattern exactly the board's rows of six
// whole numbers (1 where a candy stands). Groups and patterns of any other
// shape are dropped with a log line naming them; the rest is kept in file
// order. Pure: it takes the file's text, so it runs without the game.
#include <string>
#include <vector>

#include "equations/generators/PatternDetailsForStudentLevel.h"

namespace quorvane {

class PatternFileReader {
public:
    static constexpr int kBoardColumns = 6;

    // The valid groups of the text for boards of `rows` rows; `name` names
    // the file in the log.
    static std::vector<PatternDetailsForStudentLevel> read(const std::string& text, int rows, const std::string& name);
};

} // namespace quorvane
