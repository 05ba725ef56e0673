#pragma once
// The operating system's in-app review request as the rating controller
// needs it. The start-up installs the app framework's (StoreReview) in the
// slot of QRVRatingController; while none is installed the system counts as
// one without a review request.
namespace quorvane::rating {

class ReviewPlatform {
public:
    virtual ~ReviewPlatform() = default;

    // Whether the system can take an in-app review request.
    virtual bool canRequestReview() const = 0;
    // Whether a sheet then shows is the system's decision.
    virtual void requestReview() = 0;
};

} // namespace quorvane::rating
