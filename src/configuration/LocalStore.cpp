#include "configuration/LocalStore.h"

#include <spdlog/spdlog.h>

#include "configuration/Utf8.h"
#include "platform/foundation/UserDefaults.h"

namespace quorvane::configuration {

std::string getLocalValue(const std::string& key)
{
    return UserDefaults::standardUserDefaults().stringForKey(key).value_or(std::string());
}

void setLocalValue(const std::string& key, const std::string& value)
{
    if (!isValidUtf8(value)) {
        spdlog::warn("Not storing the value for {}: it is not UTF-8", key);
        return;
    }
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setString(key, value);
    defaults.synchronize();
}

} // namespace quorvane::configuration
