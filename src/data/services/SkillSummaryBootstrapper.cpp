#include "data/services/SkillSummaryBootstrapper.h"

#include <utility>

namespace quorvane {

std::shared_ptr<SkillSummaryBootstrapper> SkillSummaryBootstrapper::installed()
{
    return slot.get();
}

void SkillSummaryBootstrapper::install(std::shared_ptr<SkillSummaryBootstrapper> bootstrapper)
{
    slot.install(std::move(bootstrapper));
}

} // namespace quorvane
