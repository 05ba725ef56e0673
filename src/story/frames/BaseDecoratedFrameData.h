#pragma once
// The base of the typed frame readers: it keeps one frame and reads its keys
// by the common rules of FrameValue (an absent key reads as 0, false or
// nothing unless a reader names another default). Executors make a reader
// over the frame they play and keep it for the frame's life.
#include <optional>
#include <string>

#include "story/frames/FrameData.h"

namespace quorvane {

class BaseDecoratedFrameData {
public:
    static constexpr const char* CharacterKey = "character";
    static constexpr const char* RuveduzCharacterKey = "ruveduzCharacter";
    static constexpr const char* WithKey = "with";

    explicit BaseDecoratedFrameData(FrameData frame);
    virtual ~BaseDecoratedFrameData() = default;

    const FrameData& getFrameData() const { return frameData; }
    // The frame's character, sprite or speaker.
    std::optional<std::string> getCharacterName() const;
    // The second character (the opponent).
    std::optional<std::string> getRuveduzCharacterName() const;
    // A sprite's name.
    std::optional<std::string> getWithName() const;
    bool isCommandEqualTo(const std::string& command) const;

protected:
    bool has(const std::string& key) const { return frameData.find(key) != nullptr; }
    std::optional<std::string> readString(const std::string& key) const;
    int readInt(const std::string& key) const;
    double readFloat(const std::string& key, double absent = 0.0) const;
    bool readBool(const std::string& key, bool absent = false) const;

private:
    FrameData frameData;
};

} // namespace quorvane
