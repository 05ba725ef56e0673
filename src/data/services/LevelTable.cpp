#include "data/services/LevelTable.h"

#include <utility>

namespace quorvane {

namespace {
std::shared_ptr<const LevelTable>& slot()
{
    static std::shared_ptr<const LevelTable> table;
    return table;
}
} // namespace

std::shared_ptr<const LevelTable> LevelTable::installed()
{
    return slot();
}

void LevelTable::install(std::shared_ptr<const LevelTable> table)
{
    slot() = std::move(table);
}

} // namespace quorvane
