#pragma once
// The game's one callback for the rating prompt and the cross-promotion
// page: events go to the analytics sink (the web-analytics facade), screen
// views and the store page to what the start-up installs in the two slots
// below (the facade's screen view, the application controller's store
// page). One instance, made on first use and never freed; main thread.
#include <functional>
#include <string>

#include "analytics/CrossPromotionCallback.h"
#include "analytics/RatingCallback.h"
#include "platform/foundation/ServiceSlot.h"

namespace quorvane {

class NWCallback : public rating::RatingCallback, public crosspromotion::CrossPromotionCallback {
public:
    static NWCallback* getInstance();

    // An empty label goes as an empty text, not as no label.
    void logEvent(const std::string& category, const std::string& action, const std::string& label) override;
    void logScreen(const std::string& name) override;
    void navigateToAppStoreForRating() override;

    static inline ServiceSlot<std::function<void(const std::string& stage)>> screenLogger;
    static inline ServiceSlot<std::function<void()>> storePageOpener;

private:
    NWCallback() = default;
};

} // namespace quorvane
