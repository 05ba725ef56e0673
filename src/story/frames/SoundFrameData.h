#pragma once
// Reader of the frames that change the music or play a sound: the file
// name, and its bundle path in the music or the sounds folder.
#include <optional>
#include <string>

#include "story/frames/BaseDecoratedFrameData.h"

namespace quorvane {

class SoundFrameData : public BaseDecoratedFrameData {
public:
    static constexpr const char* FileKey = "file";
    static constexpr const char* MusicFolder = "Assets/audio/music/";
    static constexpr const char* SoundFolder = "Assets/audio/sounds/";

    using BaseDecoratedFrameData::BaseDecoratedFrameData;

    std::optional<std::string> getFile() const { return readString(FileKey); }
    // nullopt when the frame names no file.
    std::optional<std::string> absoluteMusicFileName() const { return inFolder(MusicFolder); }
    std::optional<std::string> absoluteSoundFileName() const { return inFolder(SoundFolder); }

private:
    std::optional<std::string> inFolder(const char* folder) const
    {
        const auto file = getFile();
        return file ? std::optional<std::string>(folder + *file) : std::nullopt;
    }
};

} // namespace quorvane
