/*
 * Keeps the profile in force as one process-wide value that starts as the tablet. setCurrent
 * overwrites that value, and current() returns a reference to it, so a reference obtained earlier
 * reads the new profile.
 */
#include "platform/foundation/DeviceProfile.h"

namespace quorvane {

namespace {
DeviceProfile& currentProfile()
{
    static DeviceProfile profile = DeviceProfile::tablet();
    return profile;
}
} // namespace

DeviceProfile DeviceProfile::tablet()
{
    return DeviceProfile{DeviceKind::Tablet, 1.0, 1024.0, 768.0};
}

DeviceProfile DeviceProfile::phone(double contentScale)
{
    return DeviceProfile{DeviceKind::Phone, contentScale, 1136.0, 640.0};
}

const DeviceProfile& DeviceProfile::current()
{
    return currentProfile();
}

void DeviceProfile::setCurrent(const DeviceProfile& profile)
{
    currentProfile() = profile;
}

} // namespace quorvane
