#pragma once
// What the rating prompt reports through: analytics events, screen views
// and the game's store page for a written review. Implemented by
// NWCallback; borrowed by the rating controller, never owned.
#include <string>

namespace quorvane::rating {

class RatingCallback {
public:
    virtual ~RatingCallback() = default;

    virtual void logEvent(const std::string& category, const std::string& action, const std::string& label) = 0;
    virtual void logScreen(const std::string& name) = 0;
    virtual void navigateToAppStoreForRating() = 0;
};

} // namespace quorvane::rating
