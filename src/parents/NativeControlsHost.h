#pragma once
// A screen that hosts the subscription control and wants to know when the
// control fades its overlay views out for a parental gate and back in (the
// gate is drawn by the engine, under the overlay views).
namespace quorvane {

class NativeControlsHost {
public:
    virtual ~NativeControlsHost() = default;

    virtual void onHideNativeControls() = 0;
    virtual void onShowNativeControls() = 0;
};

} // namespace quorvane
