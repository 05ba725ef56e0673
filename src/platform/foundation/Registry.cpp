/*
 * Holds the one out-of-line piece of Registry: the error line logged when find() meets an unknown
 * or empty entry.
 */
#include "platform/foundation/Registry.h"

#include <spdlog/spdlog.h>

namespace quorvane {

void logUnknownRegistryName(const std::string& kind, const std::string& name)
{
    spdlog::error("No {} is registered under the name '{}'", kind, name);
}

} // namespace quorvane
