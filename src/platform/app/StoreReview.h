#pragma once
// The app store's entry points: the in-app review request after a good
// level, and the game's store page for a written review. This platform has
// no app store: each request is logged; the in-app request shows nothing
// (whether a sheet shows is the store's choice anyway), while a store page
// the parent asked for ("Rate Us!") tells them in an alert that there is no
// store to open, so the tap is never just dropped. The rating flow around
// them runs as it would on a phone. Stateless; main thread.
#include <string>

namespace quorvane {

class StoreReview {
public:
    // Whether an in-app review request can be made (it can: it is logged).
    static bool canRequestReview();
    // Asks for the review sheet; whether one shows is the store's decision (here: never).
    static void requestReview();
    // Whether the store's product page can be shown inside the game (no).
    static bool canShowProductPage();
    static constexpr const char* kNoStoreTitle = "No App Store";
    static constexpr const char* kNoStoreMessage =
        "There is no app store on this computer, so Numblewick cannot be rated here. Thank you for wanting to!";
    static constexpr const char* kOkButton = "OK";

    // Opens the store's page of an app for a written review (logged, and the alert).
    static void openWriteReviewPage(const std::string& storeIdentifier);
    // Opens the store's page of an app (logged, and the alert).
    static void openStorePage(const std::string& storeIdentifier);
};

} // namespace quorvane
