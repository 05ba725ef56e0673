#include "equations/EquationsRegistration.h"

#include "equations/SkillProgress.h"

namespace quorvane {

void EquationsRegistration::registerAll()
{
    SkillProgress::install();
}

} // namespace quorvane
