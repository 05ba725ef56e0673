#pragma once
// The one speech bubble of a scene: a bubble picture with the text inside
// and a "Tap To Continue" label at its foot, placed beside the character
// that speaks by the strategy of its direction, with the speech's voices
// played while it shows. When the voices are done it shows the tap label and
// posts "FinishedSpeakingNotification" (1 s later when taps are skipped).
// Made once per scene and reused for every speech; the scene owns it like
// any node. The tap label is a sibling in the same parent, added with it.
// As a Speech it can be its own speaker: a narrator's bubble refers to itself.
// Beside the tap label a pulsing hand (TapCue) shows the same wait to a
// child who does not read yet; it shows and fades with the label.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "characters/Speech.h"
#include "platform/engine/Color.h"
#include "shell/widgets/IconWithText.h"
#include "story/speech/SpeechStrategy.h"
#include "story/speech/TapCue.h"
#include "story/speech/VoicesData.h"

namespace quorvane {

class Label;

class SpeechBubble : public IconWithText, public Speech {
public:
    static constexpr const char* FinishedSpeakingNotification = "FinishedSpeakingNotification";
    static constexpr const char* BubbleIconPath = "Assets/image/activities/math/vortlemenu/speech/%@.webp";
    static constexpr const char* TapToContinueText = "Tap To Continue";
    static constexpr double SpeechFontUnits = 0.25;
    static constexpr double TapLabelFontShare = 0.8;
    static constexpr double RevealStepSeconds = 0.02;
    // The pause before the end is posted when no tap is awaited.
    static constexpr double SkipTapDelaySeconds = 1.0;
    // The tap label is a quieter line than the speech, smaller and in the
    // bubble rim's indigo made a little lighter rather than in see-through
    // black: it shows as fully as the bubble does and reads on its white at
    // 11:1 (black at half opacity was grey at 4.0:1).
    static constexpr Color TapLabelColor = Color::fromBytes(0x3b, 0x37, 0x60);
    // The hand sits this share of its width right of the tap label's end.
    static constexpr double TapCueGapShare = 0.1;
    // The hand is never shorter than this share of the view's height, so
    // small bubble text on a wide screen still gets a hand a child sees.
    static constexpr double TapCueMinHeightShare = 0.08;
    // Our own action tags: the delayed end post on the bubble, the fade on the
    // tap label, the fade on the bubble and its text.
    static constexpr std::int64_t kFinishedSpeakingActionTag = 0x5b0b;
    static constexpr std::int64_t kTapLabelFadeActionTag = 0x5b0c;
    static constexpr std::int64_t kBubbleFadeActionTag = 0x5b0d;

    // `identifier` is not kept; `finalWidth` is the bubble's first width in points.
    static std::shared_ptr<SpeechBubble> create(const std::string& text, const std::string& font, int fontSize,
                                                const Point& position, const std::string& identifier, int tag,
                                                int direction, double finalWidth);
    SpeechBubble();

    // Shows a new speech: text (none is empty), direction code, the node to
    // stand beside (none: near the top of the view), font, size, widest line
    // as a percent of the view width (-1: none) and the voices. Silences the
    // speech before, and drops its pending reveal and end post.
    void updateSpeech(const std::optional<std::string>& text, int direction, const std::shared_ptr<Node>& reference,
                      const std::string& font, double fontSize, double maxWidth,
                      const std::optional<VoicesData::VoiceList>& voices, bool preferVoices);
    // As above with no widest line and preferVoices off; `maxWidth` is not
    // used (every caller passes -1).
    void updateSpeech(const std::optional<std::string>& text, int direction, const std::shared_ptr<Node>& reference,
                      const std::string& font, double fontSize, double maxWidth,
                      const std::optional<VoicesData::VoiceList>& voices);
    void updateSpeech(const std::optional<std::string>& text, int direction, const std::shared_ptr<Node>& reference,
                      const std::string& font, double fontSize, const std::optional<VoicesData::VoiceList>& voices);

    // Adds the bubble, then its tap label, to the parent at the same z.
    void addToParent(Node& parent, int z) override;
    // Bubble, text and tap label fade to `opacity`; the tap label is
    // cleared at once while voices are preferred and taps are skipped.
    void fadeTo(double opacity, double duration) override;
    // The tap label gets the label's opacity, or 0 as for fadeTo.
    void updateIconOpacity(double iconOpacity, double labelOpacity) override;

    // The tap label shows: it does as soon as the text shows.
    bool hasFinishedSpeaking() const;
    const std::string& getText() const { return text; }
    const std::shared_ptr<Label>& getTapToContinue() const { return tapToContinue; }
    const std::shared_ptr<TapCue>& getTapCue() const { return tapCue; }
    // Clears the wait signs of a speech that no longer waits (the scene
    // waits for its own tap now, with a cue of its own).
    void hideTapCue();
    bool isVoiceEnabled() const { return voiceEnabled; }
    void setIsVoiceEnabled(bool enabled) { voiceEnabled = enabled; }
    bool isStreaming() const { return streaming; }
    bool getPreferVoices() const { return preferVoices; }
    const SpeechStrategy& getSpeechStrategy() const { return *speechStrategy; }
    const std::shared_ptr<VoicesData>& getVoicesData() const { return voicesData; }
    // The strategy of a direction code; the narrator's for any code outside 1 to 6.
    static std::unique_ptr<SpeechStrategy> getStrategyFrom(int direction);

    // --- Speech ---
    std::string fontName() const override;
    double fontSize() const override;
    // The bubble picture.
    std::shared_ptr<Node> getRootNode() const override;

    // Leaving the scene: the voices stop and nobody is told, nothing more is posted.
    void onExit() override;
    // Takes the tap label out of the parent too.
    void removeFromParentAndCleanup(bool cleanupChild) override;

private:
    void initSpeechBubble(const std::string& text, const std::string& font, int fontSize, const Point& position,
                          int tag, int direction, double finalWidth);
    void updateDirection(int direction);
    void addTapToContinueLabel();
    void updateVoices(const std::optional<VoicesData::VoiceList>& voices);
    // One reveal step: the first `index` characters of `string`.
    void streamText(const std::string& string, std::size_t index, bool showTextImmediately);
    void showTapToContinue();
    // The hand right of the tap label's words.
    void placeTapCue();
    // Hides the hand until the next speech: the bubble was tapped away or hidden.
    void dismissTapCue();
    // The end of the voices of speech number `speech`, on the main thread.
    void finishedSpeaking(std::uint64_t speech);
    void postFinishedSpeaking();
    // Voices preferred while taps are skipped: the tap label stays clear.
    bool isTapLabelSilenced() const;
    // Drops what an earlier speech still has pending.
    void cancelPendingSteps();

    std::string text;
    std::unique_ptr<SpeechStrategy> speechStrategy;
    std::shared_ptr<Label> tapToContinue;
    std::shared_ptr<TapCue> tapCue;
    bool cueDismissed = false;
    std::shared_ptr<VoicesData> voicesData;
    bool voiceEnabled = true;
    bool preferVoices = false;
    bool streaming = false;
    // Each speech (and leaving the scene) takes a new number, so a late end
    // report of an earlier speech finds it stale.
    std::uint64_t speechNumber = 0;
    // An empty text meets the first-character rule twice; its voices start once.
    bool voicesStarted = false;
};

} // namespace quorvane
