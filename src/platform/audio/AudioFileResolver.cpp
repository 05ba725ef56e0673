/*
 * Resolves a requested sound path by swapping its extension for each preferred one in turn, then
 * trying the path unchanged; filesystem errors count as not found.
 */
#include "platform/audio/AudioFileResolver.h"

#include <system_error>

namespace quorvane {

namespace {
bool isRegularFile(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}
} // namespace

std::optional<std::filesystem::path> AudioFileResolver::resolve(const std::filesystem::path& requested)
{
    // Paths with no file name, such as "sounds/", give nullopt.
    if (requested.empty() || !requested.has_filename()) {
        return std::nullopt;
    }
    for (const char* extension : kPreferredExtensions) {
        std::filesystem::path candidate = requested;
        // "voice/intro.mp3" becomes "voice/intro.ogg", then "voice/intro.wav".
        candidate.replace_extension(extension);
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    if (isRegularFile(requested)) {
        return requested;
    }
    return std::nullopt;
}

} // namespace quorvane
