#pragma once
// Reads PVR version 3 texture files whose pixels are stored plainly (RGBA8888,
// RGB888, RGBA4444, RGB565, RGBA5551, LA88, L8, A8 and any other order of the
// channels r, g, b, a and l of at most 8 bits each), bare, gzipped (".pvr.gz")
// or in a "CCZ!" zlib container (".pvr.ccz"), into straight RGBA. Block
// compressed formats (PVRTC, ETC, DXT...) are refused: nothing here can
// decode them. The bytes come from files, so no size in them is trusted: every
// claim is bounded against the bytes there are and a fixed ceiling before
// anything is allocated. Pure: no engine, no logging; the texture cache logs
// the reason a file was refused. Used by TextureCache for the PVR suffixes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Image.h"

namespace quorvane {

class PvrReader {
public:
    // How the PVR bytes are wrapped, from the file name's suffix.
    enum class Container { Plain, Gzip, Ccz };

    // A decoded picture: straight (not premultiplied) RGBA, rows from the top.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
    };

    static constexpr int kMaxDimension = Image::kMaxDimension;
    // Ceiling of the decoded picture and of an unwrapped ".gz" or ".ccz" file:
    // 4096 x 4096 RGBA. The game's largest art is a fraction of it.
    static constexpr std::uint64_t kMaxDecodedBytes = 64u * 1024u * 1024u;
    // Files are read whole; a compressed file may not be larger than what it
    // may unwrap to.
    static constexpr std::uintmax_t kMaxFileBytes = kMaxDecodedBytes;

    // The container a path names (".pvr", ".pvr.gz", ".pvr.ccz", in any case),
    // or nullopt for a path that is not a PVR texture.
    static std::optional<Container> containerFor(const std::string& path);

    // The picture of the file's bytes, or nullopt with the reason in `problem`.
    static std::optional<Picture> decode(std::string_view bytes, Container container, std::string& problem);
    // Reads the file (at most kMaxFileBytes) and decodes it as its suffix says.
    static std::optional<Picture> loadFile(const std::filesystem::path& path, std::string& problem);

private:
    static std::optional<std::string> gunzip(std::string_view bytes, std::string& problem);
    static std::optional<std::string> unwrapCcz(std::string_view bytes, std::string& problem);
    static std::optional<Picture> decodePvr(std::string_view bytes, std::string& problem);
};

} // namespace quorvane
