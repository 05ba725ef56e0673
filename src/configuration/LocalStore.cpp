/*
 * Uses the standard user defaults as a string store. Reads fall back to the empty string, and each
 * write or removal is followed by synchronize.
 */
#include "configuration/LocalStore.h"

#include <spdlog/spdlog.h>

#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Utf8.h"

namespace quorvane::configuration {

std::string getLocalValue(const std::string& key)
{
    return UserDefaults::standardUserDefaults().stringForKey(key).value_or(std::string());
}

void setLocalValue(const std::string& key, const std::string& value)
{
    // This check comes before the defaults are touched, so a non-UTF-8 value leaves the previously
    // stored value in place.
    if (!Utf8::isValid(value)) {
        spdlog::warn("Not storing the value for {}: it is not UTF-8", key);
        return;
    }
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setString(key, value);
    defaults.synchronize();
}

void removeLocalValue(const std::string& key)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.removeObjectForKey(key);
    defaults.synchronize();
}

} // namespace quorvane::configuration
