#include "platform/app/SocialComposer.h"

namespace quorvane {

namespace {

class UnavailableComposer : public SocialComposer {
public:
    bool isAvailableForServiceType(const std::string&) const override { return false; }
    void present(const std::string&, const Post&, Completion) override {}
};

std::shared_ptr<SocialComposer>& installed()
{
    static std::shared_ptr<SocialComposer> composer = std::make_shared<UnavailableComposer>();
    return composer;
}

} // namespace

SocialComposer& SocialComposer::current()
{
    return *installed();
}

void SocialComposer::install(std::shared_ptr<SocialComposer> composer)
{
    installed() = composer ? std::move(composer) : std::make_shared<UnavailableComposer>();
}

} // namespace quorvane
