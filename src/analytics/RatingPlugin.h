#pragma once
// The rest of the game's way to the rating controller: count a launch, ask
// after a level. One instance, made on first use; main thread.
#include "analytics/RatingCallback.h"

namespace quorvane::rating {

class RatingPlugin {
public:
    static RatingPlugin& getInstance();

    // Once per process start, before any level can end.
    void incrementRunCount();
    // True when the review request was made.
    bool askForInAppRatingIfPossible(int stars, RatingCallback* callback);

private:
    RatingPlugin();
};

} // namespace quorvane::rating
