/*
 * Installs into ServerSettingsFactory's slot a maker that returns a new GoogleServerSettings on
 * each call.
 */
#include "analytics/AnalyticsRegistration.h"

#include <memory>

#include "analytics/GoogleServerSettings.h"
#include "data/settings/ServerSettingsFactory.h"

namespace quorvane::analytics {

void AnalyticsRegistration::registerAll()
{
    ServerSettingsFactory::slot.install([] { return std::make_unique<GoogleServerSettings>(); });
}

} // namespace quorvane::analytics
