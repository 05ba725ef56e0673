#pragma once
// One board pattern: which cells of a board carry an equation candy (1) and
// which stay empty (any other value), row by row, and how many carry one.
// Loaded once by PatternGenerator; the board lays its equations out by it.
#include <cstdint>
#include <vector>

namespace quorvane {

class PatternDetail {
public:
    using Arrangement = std::vector<std::vector<int>>;

    explicit PatternDetail(Arrangement arrangement = {});

    // Counts the cells equal to 1.
    void computeTotalEquations();
    // Whether the cell at the column and row carries an equation; false
    // outside the pattern.
    bool hasEquationAt(int column, int row) const;

    std::int32_t totalEquations() const { return equationCount; }
    void setTotalEquations(std::int32_t count) { equationCount = count; }
    const Arrangement& arrangement() const { return rows; }
    void setArrangement(Arrangement value) { rows = std::move(value); }

private:
    std::int32_t equationCount = 0;
    Arrangement rows;
};

} // namespace quorvane
