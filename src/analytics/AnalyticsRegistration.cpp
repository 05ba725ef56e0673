#include "analytics/AnalyticsRegistration.h"

#include "analytics/GoogleServerSettings.h"

namespace quorvane::analytics {

void AnalyticsRegistration::registerAll()
{
    GoogleServerSettings::install();
}

} // namespace quorvane::analytics
