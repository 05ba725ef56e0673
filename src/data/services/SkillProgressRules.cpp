/*
 * Reads the rules from the shared slot, and install replaces what the slot holds.
 */
#include "data/services/SkillProgressRules.h"

#include <utility>

namespace quorvane {

std::shared_ptr<SkillProgressRules> SkillProgressRules::installed()
{
    return slot.get();
}

void SkillProgressRules::install(std::shared_ptr<SkillProgressRules> rules)
{
    slot.install(std::move(rules));
}

} // namespace quorvane
