#pragma once
// The size a picture file claims, read from its first bytes before anything
// is decoded: a file of a few bytes can claim a picture of gigabytes, and the
// decoders allocate what the header says. PNG (its IHDR chunk), JPEG (its
// start-of-frame segment) and WebP (libwebp's own header reader) are known;
// any other file, a header cut short and a size outside 1..kMaxDimension a
// side are refused with the reason. Given the whole file's length, a PNG
// that claims more pixels than its bytes can inflate to is refused too.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Image.h"

namespace quorvane {

class ImageHeader {
public:
    enum class Format { Png, Jpeg, Webp };

    static constexpr int kMaxDimension = Image::kMaxDimension;

    // The header of the bytes of a whole file (or its start); nullopt with the
    // reason in `problem` when there is none or its size is out of bounds.
    static std::optional<ImageHeader> read(std::string_view bytes, std::string& problem);
    // The same, knowing that `bytes` start a file of `fileBytes` in all (at
    // least bytes.size()).
    static std::optional<ImageHeader> read(std::string_view bytes, std::uintmax_t fileBytes, std::string& problem);
    // The header of a file, reading no more than its first kProbeBytes.
    static std::optional<ImageHeader> readFile(const std::filesystem::path& path, std::string& problem);

    // Enough for the headers of PNG and WebP files and of JPEG files whose
    // frame follows no more than one full-size segment.
    static constexpr std::size_t kProbeBytes = 64 * 1024 + 1024;
    // Deflate packs at most 1032 bytes into one, so a PNG's rows can inflate
    // to no more than this many times the file's length.
    static constexpr std::uintmax_t kDeflateMostRatio = 1032;

    Format getFormat() const { return format; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }

private:
    ImageHeader(Format format, int width, int height) : format(format), width(width), height(height) {}

    // `fileBytes`: the whole file's length, when known.
    static std::optional<ImageHeader> readOf(std::string_view bytes, std::optional<std::uintmax_t> fileBytes,
                                             std::string& problem);
    static std::optional<ImageHeader> readPng(std::string_view bytes, std::optional<std::uintmax_t> fileBytes,
                                              std::string& problem);
    static std::optional<ImageHeader> readJpeg(std::string_view bytes, std::string& problem);
    static std::optional<ImageHeader> readWebp(std::string_view bytes, std::string& problem);
    static std::optional<ImageHeader> bounded(Format format, long long width, long long height, std::string& problem);

    Format format;
    int width;
    int height;
};

} // namespace quorvane
