/*
 * Answers device and region questions using the platform's device information, its pasteboard and
 * the analytics facade. Two function-local statics cache the bundle identifier and the country
 * tag. Each is filled on its first request and kept until resetCachesForTesting clears it. Model
 * names come from a fixed table keyed by machine identifier and fall back to the identifier
 * itself. The country tag maps a few time zone names to two-letter tags and passes any other zone
 * name through unchanged, and the free-edition checks compare the cached bundle identifier with a
 * fixed list by position.
 */
#include "data/util/DeviceRegionUtil.h"

#include <array>
#include <map>
#include <optional>

#include "data/services/AnalyticsSink.h"
#include "data/util/QuorvaneUtil.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Pasteboard.h"

namespace quorvane::util {

namespace {

// The type under which the device text is placed on the pasteboard.
constexpr const char* PlainTextPasteboardType = "public.utf8-plain-text";
constexpr const char* IndiaTag = "IN";
constexpr const char* BritainTag = "GB";

// The maker's free editions, by bundle identifier.
constexpr std::array<const char*, 5> FreeEditionIdentifiers = {
    "com.quorvane.game.free.addition", "com.quorvane.game.free.subtraction", "com.quorvane.game.free.multiplication",
    "com.quorvane.game.free.division", "com.quorvane.game.free.lite"};

// A function-local static is built on first use, so it avoids static initialization order; nullopt
// means the value has not been looked up yet.
std::optional<std::string>& bundleIdentifierCache()
{
    static std::optional<std::string> identifier;
    return identifier;
}

// The same lazy pattern, for the country tag.
std::optional<std::string>& countryCodeCache()
{
    static std::optional<std::string> tag;
    return tag;
}

// The index must be below the list's five entries. Each isSiblingFreeEditionN passes N-1, so the
// order of the list decides which check matches which identifier. The comparison is std::string
// against const char*, so it compares contents.
bool isFreeEdition(std::size_t index)
{
    return getBundleIdentifier() == FreeEditionIdentifiers[index];
}

// Built once, on the first call. Several identifiers share one name, and identifiers missing from
// the table fall through in modelNameForMachine.
const std::map<std::string, std::string>& modelNames()
{
    static const std::map<std::string, std::string> names = {{"AppleTV2,1", "Apple TV 2G"},
                                                             {"AppleTV3,1", "Apple TV 3G"},
                                                             {"AppleTV3,2", "Apple TV 3G"},
                                                             {"AppleTV5,3", "Apple TV 4G"},
                                                             {"Watch1,1", "Apple Watch"},
                                                             {"Watch1,2", "Apple Watch"},
                                                             {"iPhone1,1", "iPhone"},
                                                             {"iPhone1,2", "iPhone 3G"},
                                                             {"iPhone2,1", "iPhone 3GS"},
                                                             {"iPhone3,1", "iPhone 4"},
                                                             {"iPhone3,2", "iPhone 4"},
                                                             {"iPhone3,3", "iPhone 4 (CDMA)"},
                                                             {"iPhone4,1", "iPhone 4S"},
                                                             {"iPhone5,1", "iPhone 5 (GSM)"},
                                                             {"iPhone5,2", "iPhone 5 (GSM+CDMA)"},
                                                             {"iPhone5,3", "iPhone 5C (GSM)"},
                                                             {"iPhone5,4", "iPhone 5C (GSM+CDMA)"},
                                                             {"iPhone6,1", "iPhone 5S (GSM)"},
                                                             {"iPhone6,2", "iPhone 5S (GSM+CDMA)"},
                                                             {"iPhone7,1", "iPhone 6 Plus"},
                                                             {"iPhone7,2", "iPhone 6"},
                                                             {"iPhone8,1", "iPhone 6s"},
                                                             {"iPhone8,2", "iPhone 6s Plus"},
                                                             {"iPod1,1", "iPod Touch"},
                                                             {"iPod2,1", "iPod Touch 2G"},
                                                             {"iPod3,1", "iPod Touch 3G"},
                                                             {"iPod4,1", "iPod Touch 4G"},
                                                             {"iPod5,1", "iPod Touch 5G"},
                                                             {"iPod7,1", "iPod Touch 6G"},
                                                             {"iPad1,1", "iPad"},
                                                             {"iPad2,1", "iPad 2 (WiFi)"},
                                                             {"iPad2,4", "iPad 2 (WiFi)"},
                                                             {"iPad2,2", "iPad 2 (GSM)"},
                                                             {"iPad2,3", "iPad 2 (CDMA)"},
                                                             {"iPad3,1", "iPad 3 (WiFi)"},
                                                             {"iPad3,2", "iPad 3 (GSM+CDMA)"},
                                                             {"iPad3,3", "iPad 3 (GSM)"},
                                                             {"iPad3,4", "iPad 4 (WiFi)"},
                                                             {"iPad3,5", "iPad 4 (GSM)"},
                                                             {"iPad3,6", "iPad 4 (GSM+CDMA)"},
                                                             {"iPad4,1", "iPad Air (WiFi)"},
                                                             {"iPad4,2", "iPad Air (Cellular)"},
                                                             {"iPad4,3", "iPad Air"},
                                                             {"iPad5,3", "iPad Air 2 (WiFi)"},
                                                             {"iPad5,4", "iPad Air 2 (Cellular)"},
                                                             {"iPad6,7", "iPad Pro (WiFi)"},
                                                             {"iPad6,8", "iPad Pro (Cellular)"},
                                                             {"iPad2,5", "iPad Mini (WiFi)"},
                                                             {"iPad2,6", "iPad Mini (GSM)"},
                                                             {"iPad2,7", "iPad Mini (GSM+CDMA)"},
                                                             {"iPad4,4", "iPad Mini 2 (WiFi)"},
                                                             {"iPad4,5", "iPad Mini 2 (Cellular)"},
                                                             {"iPad4,6", "iPad Mini 2"},
                                                             {"iPad4,7", "iPad mini 3 (WiFi)"},
                                                             {"iPad4,8", "iPad mini 3 (Cellular)"},
                                                             {"iPad4,9", "iPad mini 3 (China Model)"},
                                                             {"iPad5,1", "iPad mini 4 (WiFi)"},
                                                             {"iPad5,2", "iPad mini 4 (Cellular)"},
                                                             {"i386", "Simulator"},
                                                             {"x86_64", "Simulator"}};
    return names;
}

// Both names of the Indian zone give "IN". Any other zone, for example "America/New_York", comes
// back unchanged, so the country code can be a full zone name rather than two letters.
std::string countryTagForZone(const std::string& zone)
{
    if (zone == "Asia/Kolkata" || zone == "Asia/Calcutta") {
        return IndiaTag;
    }
    if (zone == "Europe/London") {
        return BritainTag;
    }
    return zone;
}

// A known identifier gives its table name; an unknown one such as "iPhone99,1" is returned as it
// is, never empty unless the input was empty.
std::string modelNameForMachine(const std::string& machine)
{
    if (auto found = modelNames().find(machine); found != modelNames().end()) {
        return found->second;
    }
    return machine;
}

} // namespace

std::string copyDeviceInfo()
{
    const auto app = DeviceInfo::appInfo();
    // Reads the app name from the shared utility, and the model through the same lookup that
    // getDeviceModelName uses, with each field on its own line.
    const std::string text = "AppName: " + QuorvaneUtil::getSharedInstance().getAppName()
        + " \nVersion: " + app.shortVersion + " \nBuild: " + app.bundleVersion + " \nOS: " + DeviceInfo::systemName()
        + "\nOS Version: " + DeviceInfo::systemVersion() + "\nModel:" + getDeviceModelName() + "\n";
    // When no general pasteboard is available, the copy is skipped but the text is still returned.
    if (auto pasteboard = Pasteboard::generalPasteboard()) {
        pasteboard->setValue(text, PlainTextPasteboardType);
    }
    return text;
}

std::string getDeviceModelName()
{
    return modelNameForMachine(getMachineName());
}

std::string getMachineName()
{
    return DeviceInfo::machineName();
}

bool isNetworkReachable()
{
    return AnalyticsSink::current().isReachable();
}

std::string getBundleIdentifier()
{
    // After the first call, a change in the app information is not seen until the caches are
    // reset.
    auto& cache = bundleIdentifierCache();
    if (!cache) {
        cache = DeviceInfo::appInfo().bundleIdentifier;
    }
    return *cache;
}

bool isSiblingFreeEdition1()
{
    return isFreeEdition(0);
}
bool isSiblingFreeEdition2()
{
    return isFreeEdition(1);
}
bool isSiblingFreeEdition3()
{
    return isFreeEdition(2);
}
bool isSiblingFreeEdition4()
{
    return isFreeEdition(3);
}
bool isSiblingFreeEdition5()
{
    return isFreeEdition(4);
}

const std::string& getCountryCode()
{
    auto& cache = countryCodeCache();
    if (!cache) {
        // The time zone is read once; a zone changed later keeps the old tag until
        // resetCachesForTesting.
        cache = countryTagForZone(DeviceInfo::localTimeZoneName());
    }
    return *cache;
}

bool isIndia()
{
    // Compares with "IN", which the two Indian zone names map to.
    return getCountryCode() == IndiaTag;
}

void resetCachesForTesting()
{
    // Clears both caches, so the next calls read the platform again.
    bundleIdentifierCache().reset();
    countryCodeCache().reset();
}

} // namespace quorvane::util
