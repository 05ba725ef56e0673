/*
 * Store links for this platform: the tablet check asks the current device profile, no product
 * sheet is offered (showing one only logs the item id), and addresses go to the shared web page
 * opener.
 */
#include "promotions/AppStoreLinks.h"

#include <spdlog/spdlog.h>

#include "platform/app/WebPageOpener.h"
#include "platform/foundation/DeviceProfile.h"

namespace quorvane {

bool AppStoreLinks::isTablet() const
{
    return DeviceProfile::current().isTablet();
}

bool AppStoreLinks::hasProductSheet() const
{
    return false;
}

void AppStoreLinks::showProductSheet(const std::string& storeItemId)
{
    spdlog::info("No store product sheet here for the item {}", storeItemId);
}

void AppStoreLinks::openURL(const std::string& url)
{
    WebPageOpener::getSharedInstance().openURL(url);
}

} // namespace quorvane
