/*
 * Every store entry point logs the request. The two store-page openers also show a one-button
 * alert saying there is no store, while the review request shows nothing.
 */
#include "platform/app/StoreReview.h"

#include <spdlog/spdlog.h>

#include "platform/foundation/AlertCenter.h"
#include "platform/foundation/Utf8.h"

namespace quorvane {

namespace {
void storeReviewTellNoStore()
{
    AlertCenter::defaultCenter().showAlert(
        {StoreReview::kNoStoreTitle, StoreReview::kNoStoreMessage, {StoreReview::kOkButton}});
}
} // namespace

bool StoreReview::canRequestReview()
{
    // Always true, so callers go on to make the request, which only logs.
    return true;
}

void StoreReview::requestReview()
{
    spdlog::info("In-app review requested; there is no app store here, so nothing is shown");
}

bool StoreReview::canShowProductPage()
{
    // Always false: there is no product page to show.
    return false;
}

void StoreReview::openWriteReviewPage(const std::string& storeIdentifier)
{
    spdlog::info("Store review page of app \"{}\" requested; there is no app store here",
                 Utf8::forLog(storeIdentifier, 40));
    storeReviewTellNoStore();
}

void StoreReview::openStorePage(const std::string& storeIdentifier)
{
    spdlog::info("Store page of app \"{}\" requested; there is no app store here", Utf8::forLog(storeIdentifier, 40));
    storeReviewTellNoStore();
}

} // namespace quorvane
