/*
 * Formats a printf-style message into a string sized by a first measuring pass, then logs it at
 * info level through spdlog. The text is passed as an argument, so braces in it are not taken as
 * spdlog placeholders.
 */
#include "analytics/database/RemoteDatabaseLog.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include <spdlog/spdlog.h>

namespace quorvane {

void RemoteDatabaseLog::logMessage(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list measuring;
    // The measuring call consumes its list, so the real write needs an untouched copy.
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    // A zero or negative length, the latter from a format error, gives an empty line.
    std::string line(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) {
        std::vsnprintf(line.data(), line.size() + 1, format, arguments);
    }
    va_end(arguments);
    spdlog::info("{}", line);
}

} // namespace quorvane
