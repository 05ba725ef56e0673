#pragma once
// The sign that the game waits for a tap: a hand whose finger taps with a
// little pulse, so a child who cannot read "Tap To Continue" yet still sees
// that a tap goes on. A speech bubble keeps one beside its tap label; a
// cut-scene that waits for a tap with no bubble shows one, with its own
// label, low on the screen. A plain node: whoever adds it owns it. Showing
// and hiding are logged, so a scripted session can follow the waits.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Node.h"

namespace quorvane {

class Label;
class Sprite;

class TapCue : public Node {
public:
    static constexpr const char* HandImage = "Assets/image/quorvane/tapcue/finger.webp";
    static constexpr const char* ShownLog = "Tap cue shown: {}";
    static constexpr const char* HiddenLog = "Tap cue hidden: {}";
    // The hand's height against the font size of the words beside it.
    static constexpr double HandHeightPerFontSize = 3.0;
    // One tap: the hand shrinks to this share of its size and grows back.
    static constexpr double PulseScale = 0.82;
    static constexpr double PulseSeconds = 0.3;
    static constexpr double PulsePauseSeconds = 0.35;
    static constexpr std::int64_t kPulseActionTag = 0x7a9c;
    // The hand's tag, by which a layout check knows it.
    static constexpr std::int64_t kHandTag = 0x7a9d;

    // A hand `handHeight` points tall; with `text`, the words sit to the
    // hand's left in `fontName` at `fontSize`, white with a dark outline.
    // `what` names the wait in the log lines.
    static std::shared_ptr<TapCue> create(double handHeight, const std::string& what, const std::string& text = "",
                                          const std::string& fontName = "", double fontSize = 0.0);

    // Visible and tapping; hidden and still. Each logs once per change.
    void show();
    void hide();
    bool isShowing() const { return showing; }
    // What the log lines name the wait by (a bubble's cue follows its speech).
    void setWhat(const std::string& value) { what = value; }

    const std::shared_ptr<Sprite>& getHand() const { return hand; }
    const std::shared_ptr<Label>& getLabel() const { return label; }
    // Width of hand and words together, in points.
    double getWidth() const;

    void onEnter() override;

private:
    void startPulse();

    std::shared_ptr<Sprite> hand;
    std::shared_ptr<Label> label;
    std::string what;
    double handScale = 1.0;
    bool showing = false;
};

} // namespace quorvane
