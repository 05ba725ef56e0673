#pragma once
// A full-screen step asking a parent for the report address: the
// subscription control over a frosted copy of the screen, a title from the
// configuration and our privacy note. It is done when the parent has
// subscribed (the confirmation dismissed, then 0.25 s) or tapped "Maybe
// Later"; then it tells its done handler. One appearance per layer: the
// configuration is dropped when the layer leaves the screen.
#include <functional>
#include <memory>
#include <string>

#include "parents/NativeControlsHost.h"
#include "shell/screens/QuorvaneActLayerBase.h"

namespace quorvane {

class EmailCaptureStrategy;
class Label;

class EmailCaptureLayer : public QuorvaneActLayerBase, public NativeControlsHost {
public:
    static constexpr std::int64_t kSubscribeMeTag = 49394;
    static constexpr std::int64_t kTitleTag = 49395;
    static constexpr std::int64_t kNoteTag = 49396;
    static constexpr int kBackgroundZ = 1;
    static constexpr int kSubscribeMeZ = 2;
    static constexpr int kTextZ = 3;
    static constexpr const char* kFont = "Lato-Black";
    static constexpr float kTitleFontSize = 20.0f;
    static constexpr float kNoteFontSize = 15.0f;
    static constexpr const char* kNote = "*quorvane is a signatory of the Student Privacy Pledge. We will not publish, "
                                         "share, sell or spam your email address.";
    static constexpr double kDoneDelaySeconds = 0.25;
    static constexpr const char* kAnalyticsCategory = "Intro";
    static constexpr const char* kShownAction = "EmailPageShown";

    // nullptr when no configuration is given.
    static std::shared_ptr<EmailCaptureLayer> create(std::unique_ptr<EmailCaptureStrategy> strategy);
    EmailCaptureLayer();
    ~EmailCaptureLayer() override;

    void onEnter() override;
    void onExit() override;

    using QuorvaneActLayerBase::setupBackground;
    void setupBackground();
    void setParentAsDefault();
    void onParentClickedTab();
    void addSubscribeMe();
    void removeUIViewControls() override;
    void removeUIViewUserControls();
    void removeSubscribeMe();

    void onSubscribed();
    void onSkipped();
    void onHideNativeControls() override {}
    void onShowNativeControls() override {}
    void onDone();
    void setOnDone(std::function<void()> value) { onDoneHandler = std::move(value); }

    const EmailCaptureStrategy* getStrategy() const { return strategy.get(); }
    const std::string& getNote() const { return note; }

private:
    void build();

    std::unique_ptr<EmailCaptureStrategy> strategy;
    std::string note = kNote;
    Point backgroundPosition;
    std::function<void()> onDoneHandler;
    std::shared_ptr<Label> title;
};

} // namespace quorvane
