#pragma once
// The system's share composer for a social network, where a platform has
// one. Our Linux build has none: the installed composer is unavailable for
// every network until something (a test's fake, a desktop integration) is
// installed, and callers fall back to the network's web share page.
// Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/ServiceSlot.h"

namespace quorvane {

class SocialComposer {
public:
    enum class Result { Done, Cancelled };
    // What the composer puts into the post.
    struct Post {
        std::string title;
        std::string body;
        std::string url;
        // An image among the game's resources.
        std::string image;
    };
    using Completion = std::function<void(Result result)>;

    virtual ~SocialComposer() = default;

    // Whether a composer for that network can be shown now.
    virtual bool isAvailableForServiceType(const std::string& serviceType) const = 0;
    // Shows the composer; `completion` is told how it ended.
    virtual void present(const std::string& serviceType, const Post& post, Completion completion) = 0;

    // The installed composer, else one that is unavailable for every network.
    static SocialComposer& current();
    // A platform integration (or a test's fake) installs its composer here.
    static inline ServiceSlot<std::shared_ptr<SocialComposer>> slot;
};

} // namespace quorvane
