/*
 * Reads the table from the shared slot, and install replaces what the slot holds.
 */
#include "data/services/LevelTable.h"

#include <utility>

namespace quorvane {

std::shared_ptr<const LevelTable> LevelTable::installed()
{
    return slot.get();
}

void LevelTable::install(std::shared_ptr<const LevelTable> table)
{
    slot.install(std::move(table));
}

} // namespace quorvane
