/*
 * Answers each device fact from one process-wide Sources record first, then from the system, then
 * from a fixed fallback. The system side is parsed here: os-release lines become a key map, uname
 * supplies the machine, system name and kernel release, and the time zone comes from TZ, then the
 * zone file's first line, then the target of the localtime link. setSources and resetSources
 * replace that shared record as a whole. Every later getter call reads the new record, because
 * nothing is cached between calls.
 */
#include "platform/foundation/DeviceInfo.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <system_error>

#include <sys/utsname.h>

namespace quorvane {

namespace {

// The compiled-in app record, and the last answers given when neither an override nor a system
// source names a value.
constexpr const char* AppBundleIdentifier = "com.quorvane.game";
constexpr const char* AppShortVersion = "10.3";
constexpr const char* AppBundleVersion = "10.3.0";
constexpr const char* FallbackTimeZone = "UTC";
constexpr const char* FallbackSystemName = "Linux";
constexpr const char* FallbackOsReleaseFile = "/usr/lib/os-release";

// One record for the whole process, created on first use with the default paths and no overrides.
// The getters read it on every call, so a change made through setSources shows on the next call.
DeviceInfo::Sources& sources()
{
    static DeviceInfo::Sources current;
    return current;
}

// Strips spaces, tabs and line ends from both ends: "  x \r" gives "x". An empty or all-blank text
// gives an empty string.
std::string trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// KEY=value lines, values optionally in single or double quotes.
std::map<std::string, std::string> readOsRelease(const std::filesystem::path& path)
{
    std::map<std::string, std::string> values;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        const auto equals = line.find('=');
        // Blank lines, comments and lines without '=' are skipped. A missing or unreadable file
        // yields no lines and so an empty map.
        if (line.empty() || line.front() == '#' || equals == std::string::npos) {
            continue;
        }
        std::string value = trim(line.substr(equals + 1));
        // Quotes come off only when both ends carry the same mark: a double-quoted Debian gives
        // Debian, while a mismatched pair such as 'x" stays whole.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        // A repeated key keeps its last value, since later lines overwrite the map entry.
        values[trim(line.substr(0, equals))] = value;
    }
    return values;
}

std::optional<std::string> osReleaseValue(const std::string& key)
{
    // The file is read afresh on each lookup. The second path is tried only when the configured
    // path is still the default and yields nothing, so a test that names its own file never falls
    // through to the system's.
    auto values = readOsRelease(sources().osReleaseFile);
    if (values.empty() && sources().osReleaseFile == DeviceInfo::Sources{}.osReleaseFile) {
        values = readOsRelease(FallbackOsReleaseFile);
    }
    // An empty value counts as absent, so the caller moves on to its next source.
    if (auto found = values.find(key); found != values.end() && !found->second.empty()) {
        return found->second;
    }
    return std::nullopt;
}

std::optional<utsname> systemUname()
{
    utsname names{};
    // A failing uname gives nullopt, so each caller can fall back.
    if (uname(&names) != 0) {
        return std::nullopt;
    }
    return names;
}

// The zone name inside a path such as /usr/share/zoneinfo/Europe/London.
std::optional<std::string> zoneNameFromPath(const std::string& path)
{
    static const std::string marker = "zoneinfo/";
    // rfind takes the last marker, so only what follows the final "zoneinfo/" counts. The posix/
    // and right/ trees hold the same zones under a prefix that is stripped:
    // .../zoneinfo/right/Europe/London gives Europe/London.
    const auto at = path.rfind(marker);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    std::string name = path.substr(at + marker.size());
    for (const char* prefix : {"posix/", "right/"}) {
        if (name.starts_with(prefix)) {
            name = name.substr(std::string(prefix).size());
        }
    }
    // A path that ends at the marker, or at a stripped prefix, names no zone.
    if (name.empty()) {
        return std::nullopt;
    }
    return name;
}

std::optional<std::string> zoneFromVariable()
{
    std::string value;
    // A set override hides the real TZ even when it is empty. An empty override gives nullopt
    // without consulting the environment.
    if (sources().timeZoneVariable) {
        value = *sources().timeZoneVariable;
    } else if (const char* tz = std::getenv("TZ")) {
        value = tz;
    }
    value = trim(value);
    // A leading ':' is dropped. After that, an absolute path is reduced to its zone name, and any
    // other text, such as Europe/Paris or a rule string, is returned as written.
    if (value.starts_with(':')) {
        value = value.substr(1);
    }
    if (value.empty()) {
        return std::nullopt;
    }
    if (value.front() == '/') {
        return zoneNameFromPath(value);
    }
    return value;
}

std::optional<std::string> zoneFromFile()
{
    std::ifstream in(sources().timeZoneFile);
    std::string line;
    // Only the first line counts. A missing file or an empty first line gives nullopt.
    if (!std::getline(in, line)) {
        return std::nullopt;
    }
    line = trim(line);
    if (line.empty()) {
        return std::nullopt;
    }
    return line;
}

std::optional<std::string> zoneFromLocalTimeLink()
{
    std::error_code error;
    // Reads the link's own target. A plain file or a missing path sets the error and yields
    // nothing.
    const auto target = std::filesystem::read_symlink(sources().localTimeLink, error);
    if (error) {
        return std::nullopt;
    }
    return zoneNameFromPath(target.generic_string());
}

} // namespace

std::string DeviceInfo::machineName()
{
    // Order: override, then uname's machine field, then an empty string.
    if (sources().machineName) {
        return *sources().machineName;
    }
    if (auto names = systemUname()) {
        return names->machine;
    }
    return {};
}

std::string DeviceInfo::systemName()
{
    // Order: override, os-release NAME, uname sysname, then the fixed "Linux".
    if (sources().systemName) {
        return *sources().systemName;
    }
    if (auto name = osReleaseValue("NAME")) {
        return *name;
    }
    if (auto names = systemUname()) {
        return names->sysname;
    }
    return FallbackSystemName;
}

std::string DeviceInfo::systemVersion()
{
    // An empty string when the override, os-release and uname all give nothing.
    if (sources().systemVersion) {
        return *sources().systemVersion;
    }
    // Rolling releases carry no VERSION_ID; the kernel's release is the best
    // version there is then.
    if (auto version = osReleaseValue("VERSION_ID")) {
        return *version;
    }
    if (auto names = systemUname()) {
        return names->release;
    }
    return {};
}

std::string DeviceInfo::localTimeZoneName()
{
    // The first source that names a zone wins, so a set TZ beats the zone file, and the zone file
    // beats the localtime link.
    if (sources().timeZoneName) {
        return *sources().timeZoneName;
    }
    if (auto zone = zoneFromVariable()) {
        return *zone;
    }
    if (auto zone = zoneFromFile()) {
        return *zone;
    }
    if (auto zone = zoneFromLocalTimeLink()) {
        return *zone;
    }
    return FallbackTimeZone;
}

DeviceInfo::AppInfo DeviceInfo::appInfo()
{
    // An override replaces the whole record: a test cannot change one field and keep the
    // compiled-in values of the others.
    if (sources().appInfo) {
        return *sources().appInfo;
    }
    return builtInAppInfo();
}

DeviceInfo::AppInfo DeviceInfo::builtInAppInfo()
{
    return AppInfo{AppBundleIdentifier, AppShortVersion, AppBundleVersion};
}

std::optional<DeviceProfile> DeviceInfo::profileForDeviceOption(const std::string& value)
{
    // Matching is exact and case-sensitive, so "Tablet" or " phone" gives nullopt. The phone
    // profile takes its default content scale.
    if (value == "tablet") {
        return DeviceProfile::tablet();
    }
    if (value == "phone") {
        return DeviceProfile::phone();
    }
    return std::nullopt;
}

void DeviceInfo::setSources(const Sources& replacement)
{
    // Replaces every field, including the three file paths, so any field left unset in the
    // replacement goes back to its default.
    sources() = replacement;
}

void DeviceInfo::resetSources()
{
    sources() = Sources{};
}

} // namespace quorvane
