#include "data/services/SkillSummaryBootstrapper.h"

#include <utility>

namespace quorvane {

namespace {
std::shared_ptr<SkillSummaryBootstrapper>& slot()
{
    static std::shared_ptr<SkillSummaryBootstrapper> bootstrapper;
    return bootstrapper;
}
} // namespace

std::shared_ptr<SkillSummaryBootstrapper> SkillSummaryBootstrapper::installed()
{
    return slot();
}

void SkillSummaryBootstrapper::install(std::shared_ptr<SkillSummaryBootstrapper> bootstrapper)
{
    slot() = std::move(bootstrapper);
}

} // namespace quorvane
