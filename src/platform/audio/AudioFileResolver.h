#pragma once
// Maps a sound name the game asks for to the file that exists. The game's
// data names sounds ".aac", ".m4a", ".mp3" or ".wav", while our own assets
// are mostly OGG, so an OGG or WAV file of the same name is preferred.
#include <array>
#include <filesystem>
#include <optional>

namespace quorvane {

class AudioFileResolver {
public:
    // Tried in this order, before the name as given.
    static constexpr std::array<const char*, 2> kPreferredExtensions{".ogg", ".wav"};

    // The first regular file among <name>.ogg, <name>.wav and the name
    // itself; nullopt when there is none.
    static std::optional<std::filesystem::path> resolve(const std::filesystem::path& requested);
};

} // namespace quorvane
