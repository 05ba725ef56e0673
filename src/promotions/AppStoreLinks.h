#pragma once
// How the cross-promotion page leaves for another app's store page: the
// store's product sheet laid over the page (on a tablet that has one) or
// the store's own address. On this platform there is no product sheet and
// addresses go to the user's browser; tests put a recording subclass in the
// page's place. Main thread.
#include <string>

namespace quorvane {

class AppStoreLinks {
public:
    virtual ~AppStoreLinks() = default;

    // The device's interface idiom is the tablet one.
    virtual bool isTablet() const;
    // The system's in-app product sheet can be shown.
    virtual bool hasProductSheet() const;
    // Shows the product sheet for the store item over the running screen.
    virtual void showProductSheet(const std::string& storeItemId);
    // Hands the address to the system; the store or the browser takes over.
    virtual void openURL(const std::string& url);
};

} // namespace quorvane
