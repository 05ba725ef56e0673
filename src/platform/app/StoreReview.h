#pragma once
// The app store's entry points: the in-app review request after a good
// level, and the game's store page for a written review. This platform has
// no app store, so each request is logged and nothing is shown; the rating
// flow around them runs as it would on a phone. Stateless; main thread.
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
    // Opens the store's page of an app for a written review (logged).
    static void openWriteReviewPage(const std::string& storeIdentifier);
    // Opens the store's page of an app (logged).
    static void openStorePage(const std::string& storeIdentifier);
};

} // namespace quorvane
