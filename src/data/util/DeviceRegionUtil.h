#pragma once
// Questions about the device and its region: the device-information text for
// feedback mails, the machine's model name, network reachability, the app's
// bundle identifier and free-edition checks, and a country tag guessed from
// the time zone, which decides the India-only behaviour elsewhere.
#include <string>

namespace quorvane::util {

// Builds the device-information text, puts it on the general pasteboard and
// returns it.
std::string copyDeviceInfo();
// The model name for getMachineName(); an unknown identifier as it is.
std::string getDeviceModelName();
std::string getMachineName();
// The analytics facade's reachability answer.
bool isNetworkReachable();
// Cached on the first call for the life of the process.
std::string getBundleIdentifier();
bool isSiblingFreeEdition1();
bool isSiblingFreeEdition2();
bool isSiblingFreeEdition3();
bool isSiblingFreeEdition4();
bool isSiblingFreeEdition5();
// Fills the country-tag cache on the first call ("IN" for the Indian time
// zones, "GB" for London, else the zone's name) and answers the cached tag.
const std::string& getCountryCode();
bool isIndia();

// Forgets both caches (tests).
void resetCachesForTesting();

} // namespace quorvane::util
