/*
 * Keeps per-profile audio switches and whole numbers in the standard user defaults, synchronising
 * after each write. It also picks unused temporary file names in the documents folder and holds a
 * process-wide activity total.
 */
#include "data/settings/SysHelper.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/UserDefaults.h"

namespace quorvane {

namespace {
// The total is a function-local static, shared by setTotalActivities and totalActivities for the
// whole process.
int& activities()
{
    static int total = 0;
    return total;
}
} // namespace

std::string SysHelper::audioKeyFor(const std::string& profile)
{
    return AudioKeyPrefix + profile + AudioKeySuffix;
}

bool SysHelper::isAudioEnabled(const std::string& profile)
{
    const auto stored = UserDefaults::standardUserDefaults().stringForKey(audioKeyFor(profile));
    // Any stored text other than AudioOn, including AudioOff, reads as off.
    return !stored || *stored == AudioOn;
}

void SysHelper::setAudioEnabled(const std::string& profile, bool enabled)
{
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setString(audioKeyFor(profile), enabled ? AudioOn : AudioOff);
    defaults.synchronize();
}

int SysHelper::getIntProfileValue(const std::string& key)
{
    const auto value = UserDefaults::standardUserDefaults().integerForKey(key);
    // Clamped to int's range, so a stored 3000000000 comes back as 2147483647.
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void SysHelper::setIntProfileValue(const std::string& key, int value)
{
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setString(key, std::to_string(value));
    defaults.synchronize();
}

std::string SysHelper::composeTmpFileName(const std::string& name)
{
    const auto folder = FileLocations::documentsDirectory();
    for (unsigned counter = 0;; ++counter) {
        const auto candidate = folder / (TemporaryFilePrefix + std::to_string(counter) + "-" + name);
        std::error_code error;
        // A check that fails with an error also reads as free. If "~Quorvane0-a.png" exists, the
        // answer is "~Quorvane1-a.png".
        if (!std::filesystem::exists(candidate, error)) {
            return candidate.string();
        }
    }
}

void SysHelper::setTotalActivities(int total)
{
    activities() = total;
}

int SysHelper::totalActivities()
{
    return activities();
}

} // namespace quorvane
