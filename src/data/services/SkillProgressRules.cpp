#include "data/services/SkillProgressRules.h"

#include <utility>

namespace quorvane {

namespace {
std::shared_ptr<SkillProgressRules>& slot()
{
    static std::shared_ptr<SkillProgressRules> rules;
    return rules;
}
} // namespace

std::shared_ptr<SkillProgressRules> SkillProgressRules::installed()
{
    return slot();
}

void SkillProgressRules::install(std::shared_ptr<SkillProgressRules> rules)
{
    slot() = std::move(rules);
}

} // namespace quorvane
