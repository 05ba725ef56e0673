#pragma once
// What kind of device the game runs as: a tablet (1024x768 points) or a
// phone (1136x640 points), with its content scale. Chosen once at start-up
// from the command line (--device tablet|phone); tablet by default.
#include <string>

namespace quorvane {

enum class DeviceKind { Tablet, Phone };

struct DeviceProfile {
    DeviceKind kind = DeviceKind::Tablet;
    double contentScale = 1.0; // pixels per point
    double widthPoints = 1024.0;
    double heightPoints = 768.0;

    bool isTablet() const { return kind == DeviceKind::Tablet; }
    bool isPhone() const { return kind == DeviceKind::Phone; }

    static DeviceProfile tablet();
    static DeviceProfile phone(double contentScale = 2.0);

    // The profile in force (tablet until set).
    static const DeviceProfile& current();
    static void setCurrent(const DeviceProfile& profile);
};

} // namespace quorvane
