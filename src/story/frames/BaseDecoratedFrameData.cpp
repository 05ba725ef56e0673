/*
 * Implements the shared key readers. Each looks the key up in the kept frame and converts a
 * present value with FrameValue; otherwise it returns the reader's default. The name getters and
 * the command test are thin calls on these readers.
 */
#include "story/frames/BaseDecoratedFrameData.h"

#include "story/frames/FrameValue.h"

namespace quorvane {

// The frame is taken by value and moved in, so each reader owns its own copy.
BaseDecoratedFrameData::BaseDecoratedFrameData(FrameData frame) : frameData(std::move(frame))
{}

std::optional<std::string> BaseDecoratedFrameData::getCharacterName() const
{
    return readString(CharacterKey);
}

std::optional<std::string> BaseDecoratedFrameData::getRuveduzCharacterName() const
{
    return readString(RuveduzCharacterKey);
}

std::optional<std::string> BaseDecoratedFrameData::getWithName() const
{
    return readString(WithKey);
}

bool BaseDecoratedFrameData::isCommandEqualTo(const std::string& command) const
{
    // An absent command is nullopt and is never equal to any string.
    return frameData.getCommand() == command;
}

std::optional<std::string> BaseDecoratedFrameData::readString(const std::string& key) const
{
    const json::value* value = frameData.find(key);
    // A present but non-string value also gives nothing, because toString rejects other kinds.
    return value ? FrameValue::toString(*value) : std::nullopt;
}

int BaseDecoratedFrameData::readInt(const std::string& key) const
{
    const json::value* value = frameData.find(key);
    // Absent keys read as 0 with no way to pick another default, unlike readFloat and readBool.
    return value ? FrameValue::toInt(*value) : 0;
}

double BaseDecoratedFrameData::readFloat(const std::string& key, double absent) const
{
    const json::value* value = frameData.find(key);
    return value ? FrameValue::toDouble(*value) : absent;
}

bool BaseDecoratedFrameData::readBool(const std::string& key, bool absent) const
{
    const json::value* value = frameData.find(key);
    return value ? FrameValue::toBool(*value) : absent;
}

} // namespace quorvane
