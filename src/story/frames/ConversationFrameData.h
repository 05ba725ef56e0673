#pragma once
// Reader of a "Conversation" frame: the line, the bubble's direction, the
// font and size (the frame's, else the speaker's, else a default), the
// widest line as a percent of the view width, and the voice-overs.
#include <optional>
#include <string>

#include "story/frames/BaseDecoratedFrameData.h"
#include "story/speech/VoicesData.h"

namespace quorvane {

class Speech;

class ConversationFrameData : public BaseDecoratedFrameData {
public:
    static constexpr const char* HideCommand = "Hide";
    static constexpr const char* TextKey = "text";
    static constexpr const char* DirectionKey = "direction";
    static constexpr const char* FontKey = "font";
    static constexpr const char* FontSizeKey = "fontSize";
    static constexpr const char* MaxWidthKey = "maxWidth";
    static constexpr const char* VoicesKey = "voices";
    static constexpr double NoMaxWidth = -1.0;

    using BaseDecoratedFrameData::BaseDecoratedFrameData;

    bool isConversationToBeHidden() const { return isCommandEqualTo(HideCommand); }
    std::optional<std::string> getText() const { return readString(TextKey); }
    // A SpeechDirection code; a name not spelt exactly as given, or none, is narration (0).
    int getDirection() const;
    std::string getFontFor(const Speech* reference, const std::string& defaultFontName) const;
    double getFontSizeFor(const Speech* reference, double defaultFontSize) const;
    double getMaxWidth() const { return readFloat(MaxWidthKey, NoMaxWidth); }
    // Strings are file names, any other entry stands for nothing; no list
    // when the key is absent or not a list.
    std::optional<VoicesData::VoiceList> getVoices() const;
};

} // namespace quorvane
