#pragma once
// What the cross-promotion page reports through: analytics events and
// screen views. Implemented by NWCallback; borrowed, never owned.
#include <string>

namespace quorvane::crosspromotion {

class CrossPromotionCallback {
public:
    virtual ~CrossPromotionCallback() = default;

    virtual void logEvent(const std::string& category, const std::string& action, const std::string& label) = 0;
    virtual void logScreen(const std::string& name) = 0;
};

} // namespace quorvane::crosspromotion
