/*
 * Resolves a conversation frame's presentation settings, each with a fallback. The direction word
 * maps through an exact table to a SpeechDirection code. Font and size prefer the frame, then the
 * reference speech, then the caller's default. Voices become a list of optional file names.
 */
#include "story/frames/ConversationFrameData.h"

#include <array>
#include <utility>

#include "characters/Speech.h"
#include "configuration/json/array.h"
#include "story/frames/FrameValue.h"
#include "story/speech/SpeechDirection.h"

namespace quorvane {

namespace {
constexpr std::array<std::pair<const char*, int>, 6> kDirections{{
    {"Left-Down", SpeechDirectionLeftDown},
    {"Right-Down", SpeechDirectionRightDown},
    {"Left-Up", SpeechDirectionLeftUp},
    {"Right-Up", SpeechDirectionRightUp},
    {"Left-Side", SpeechDirectionLeftSide},
    {"Right-Side", SpeechDirectionRightSide},
}};
} // namespace

int ConversationFrameData::getDirection() const
{
    const std::optional<std::string> name = readString(DirectionKey);
    // A missing or non-string direction is narration, as is any word not in the table.
    if (!name) {
        return SpeechDirectionNarrate;
    }
    for (const auto& [word, code] : kDirections) {
        if (*name == word) {
            return code;
        }
    }
    return SpeechDirectionNarrate;
}

std::string ConversationFrameData::getFontFor(const Speech* reference, const std::string& defaultFontName) const
{
    // Only a string font counts; a non-string font key falls back as if absent.
    if (auto font = readString(FontKey)) {
        return *font;
    }
    return reference ? reference->fontName() : defaultFontName;
}

double ConversationFrameData::getFontSizeFor(const Speech* reference, double defaultFontSize) const
{
    // Presence is tested, not the value, so a non-numeric fontSize such as "big" is used and reads
    // as 0 instead of falling back.
    if (has(FontSizeKey)) {
        return readFloat(FontSizeKey);
    }
    return reference ? reference->fontSize() : defaultFontSize;
}

std::optional<VoicesData::VoiceList> ConversationFrameData::getVoices() const
{
    const json::value* value = getFrameData().find(VoicesKey);
    if (!value || value->get_kind() != json::kind::array) {
        return std::nullopt;
    }
    VoicesData::VoiceList voices;
    voices.reserve(value->get_array().size());
    for (const json::value& entry : value->get_array()) {
        // Non-string entries are kept as empty entries, so positions line up with the file's list.
        voices.push_back(FrameValue::toString(entry));
    }
    return voices;
}

} // namespace quorvane
