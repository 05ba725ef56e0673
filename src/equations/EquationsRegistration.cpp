/*
 * Installs the shared StudentSkillSummaries as the skill-summary bootstrapper and a new
 * SkillProgress as the skill-progress rules, each into its service's slot.
 */
#include "equations/EquationsRegistration.h"

#include <memory>

#include "data/services/SkillProgressRules.h"
#include "data/services/SkillSummaryBootstrapper.h"
#include "equations/SkillProgress.h"
#include "equations/StudentSkillSummaries.h"

namespace quorvane {

void EquationsRegistration::registerAll()
{
    SkillSummaryBootstrapper::slot.install(StudentSkillSummaries::getSharedInstance());
    SkillProgressRules::slot.install(std::make_shared<SkillProgress>());
}

} // namespace quorvane
