#pragma once
// A group of board patterns for learners from `minLevel` on, as the pattern
// files list them. Loaded once by PatternGenerator; a plain value.
#include <cstdint>
#include <vector>

#include "equations/generators/PatternDetail.h"

namespace quorvane {

class PatternDetailsForStudentLevel {
public:
    PatternDetailsForStudentLevel(std::int32_t minLevel, std::vector<PatternDetail> patterns)
        : level(minLevel), patternList(std::move(patterns))
    {}

    std::int32_t minLevel() const { return level; }
    const std::vector<PatternDetail>& patterns() const { return patternList; }

private:
    std::int32_t level = 0;
    std::vector<PatternDetail> patternList;
};

} // namespace quorvane
