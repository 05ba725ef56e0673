/*
 * Counts a pattern's equation cells once, on construction, and answers per-cell lookups. The count
 * changes only through computeTotalEquations or setTotalEquations, so setArrangement alone leaves
 * the old count in place.
 */
#include "equations/generators/PatternDetail.h"

namespace quorvane {

namespace {
constexpr int EquationCell = 1;
} // namespace

PatternDetail::PatternDetail(Arrangement arrangement) : rows(std::move(arrangement))
{
    // The count is ready as soon as the object exists, even for the default empty arrangement,
    // where it is 0.
    computeTotalEquations();
}

void PatternDetail::computeTotalEquations()
{
    equationCount = 0;
    for (const auto& row : rows) {
        for (const int cell : row) {
            equationCount += cell == EquationCell ? 1 : 0;
        }
    }
}

bool PatternDetail::hasEquationAt(int column, int row) const
{
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= rows.size()) {
        return false;
    }
    const auto& cells = rows[static_cast<std::size_t>(row)];
    // Rows may differ in length, and a column past this row's end reads as no equation.
    return static_cast<std::size_t>(column) < cells.size() && cells[static_cast<std::size_t>(column)] == EquationCell;
}

} // namespace quorvane
