/*
 * Accepts positive values; for any other value it logs the skill type, field name and value, then
 * returns false.
 */
#include "equations/generators/DivisorCheck.h"

#include <spdlog/spdlog.h>

namespace quorvane {

bool DivisorCheck::isUsable(int value, const char* field, std::int32_t skillTypeEntityId)
{
    if (value > 0) {
        return true;
    }
    spdlog::warn("SkillType {} has {} {}, so it makes no equation", skillTypeEntityId, field, value);
    return false;
}

} // namespace quorvane
