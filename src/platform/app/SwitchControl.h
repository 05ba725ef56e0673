#pragma once
// An on/off switch: a rounded track with a round thumb, on the right and in
// the on colour when on, on the left and in the off colour when off. A tap
// (a touch that begins and ends on it) flips it and reports the change; a
// change made by the program reports nothing. A disabled switch is dimmed
// and ignores touches. The node's anchor is its bottom-left corner; its
// content size is the track's size (the platform's natural size unless set).
#include <functional>
#include <memory>

#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"

namespace quorvane {

class SwitchControl : public Node {
public:
    using ValueChangedHandler = std::function<void(SwitchControl& control)>;

    static constexpr double kNaturalWidth = 51.0;
    static constexpr double kNaturalHeight = 31.0;
    static constexpr double kThumbInset = 2.0;
    static constexpr double kDisabledOpacity = 0.5;

    static std::shared_ptr<SwitchControl> create(bool on = false);
    SwitchControl();

    bool isOn() const { return on; }
    // Sets the state without reporting it.
    void setOn(bool value);
    bool isEnabled() const { return enabled; }
    void setEnabled(bool value);
    // Track colour when on / when off (the off colour shows as the switch's background).
    void setOnTintColor(const Color& value);
    void setOffTintColor(const Color& value);
    void setThumbTintColor(const Color& value);
    // Called after a tap changed the state.
    void setValueChangedHandler(ValueChangedHandler handler) { valueChanged = std::move(handler); }

    void setContentSize(const Size& value) override;
    bool touchBegan(Touch& touch, const TouchEvent& event) override;
    void touchEnded(Touch& touch, const TouchEvent& event) override;

private:
    void rebuild();
    void refresh();

    std::shared_ptr<Sprite> track;
    std::shared_ptr<Sprite> thumb;
    Color onTint;
    Color offTint;
    Color thumbTint = Color::white();
    ValueChangedHandler valueChanged;
    bool on = false;
    bool enabled = true;
};

} // namespace quorvane
