/*
 * Returns the composer installed in the slot, or else a local one that reports every network
 * unavailable and whose present does nothing, not even calling the completion.
 */
#include "platform/app/SocialComposer.h"

namespace quorvane {

namespace {

class UnavailableComposer : public SocialComposer {
public:
    bool isAvailableForServiceType(const std::string&) const override { return false; }
    void present(const std::string&, const Post&, Completion) override {}
};

} // namespace

SocialComposer& SocialComposer::current()
{
    static UnavailableComposer unavailable;
    const auto& installed = slot.get();
    return installed ? *installed : unavailable;
}

} // namespace quorvane
