/*
 * Keeps the app-usage counter as decimal text under one local key. An empty value means a first
 * launch, and each increment parses the stored text and writes back one more.
 */
#include "configuration/AppService.h"

#include <cstdint>
#include <limits>

#include "configuration/ConfigurationKeys.h"
#include "configuration/LocalStore.h"

namespace quorvane::configuration {

AppService& AppService::getInstance()
{
    static auto* instance = new AppService();
    return *instance;
}

bool AppService::isFirstLaunch()
{
    return getLocalValue(ConfigurationKeys::appUsage).empty();
}

void AppService::incrementAppUsage()
{
    // The count is written back as plain decimal text, so the next read parses it again through
    // nextCount.
    long long count = nextCount(getLocalValue(ConfigurationKeys::appUsage));
    setLocalValue(ConfigurationKeys::appUsage, std::to_string(count));
}

long long AppService::nextCount(const std::string& storedCount)
{
    // The count stops at the int32 maximum rather than overflowing.
    constexpr long long largest = std::numeric_limits<std::int32_t>::max();
    long long count = 0;
    // Parsing stops at the first non-digit, so "12a3" counts as 12 and is stored as 13, while
    // empty text or a leading non-digit gives 1.
    for (char digit : storedCount) {
        if (digit < '0' || digit > '9') {
            break;
        }
        count = count * 10 + (digit - '0');
        // The early return also keeps a long digit string from overflowing long long. A stored
        // "2147483646" becomes 2147483647, and from then on the value stays at 2147483647.
        if (count >= largest) {
            return largest;
        }
    }
    return count + 1;
}

} // namespace quorvane::configuration
