#pragma once
// The texture cache's image loading for the game's art, most of which ships
// as WebP: a WebP file is decoded once with libwebp and a PNG copy of the
// picture is written to the documents folder in the background; later loads,
// in this run and later ones, read the copy instead of decoding again. The
// copy is anyone's to replace, so it is read only when its header claims the
// size of the WebP it stands for and the texture cache's budget for pictures
// from outside the bundle has room for it; a copy refused is deleted and made
// again. Other files go to the engine's own decoder. Installed once at
// start-up (the texture cache then owns it); tests install their own to count
// decodes.
#include <cstddef>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Image.h"

namespace quorvane {

class WebpTextureLoader {
public:
    static constexpr const char* WebpExtension = ".webp";

    // Makes a loader and makes it the texture cache's image loader.
    static std::shared_ptr<WebpTextureLoader> install();

    WebpTextureLoader() = default;
    // Waits for the copies still being written.
    ~WebpTextureLoader();
    WebpTextureLoader(const WebpTextureLoader&) = delete;
    WebpTextureLoader& operator=(const WebpTextureLoader&) = delete;

    // The picture of the file `fullPath` that the request `path` resolved to;
    // nullopt when it cannot be read or decoded.
    std::optional<Image> loadImage(const std::string& path, const std::filesystem::path& fullPath);

    // Where the PNG copy of a requested bundle path lives in the documents
    // folder; nullopt for a path outside the bundle (absolute, or leaving it).
    static std::optional<std::filesystem::path> pngCopyPathFor(const std::string& path,
                                                               const std::filesystem::path& fullPath);
    // Writes the picture as PNG to the documents folder's `relativePath`
    // (which starts with "/"), creating the folders on the way, through a
    // temporary file renamed into place. The full path written, or nullopt.
    static std::optional<std::filesystem::path> writeImageToFile(const Image& image, const std::string& relativePath);

    // Blocks until every copy started so far is written (tests, shutdown).
    void waitForPendingWrites();
    // How many WebP files were decoded (copies read do not count).
    std::size_t getWebpDecodeCount() const { return webpDecodes; }

private:
    // A copy read, or why not and whether it is to be written again.
    struct CopyRead {
        std::optional<Image> image;
        bool remake = true;
    };

    std::optional<Image> loadWebp(const std::string& path, const std::filesystem::path& fullPath);
    CopyRead readFreshCopy(const std::filesystem::path& copy, const std::filesystem::path& webp);
    // Runs on any thread: touches nothing but the file system.
    static std::optional<std::filesystem::path> writePng(const Image& image, const std::filesystem::path& target);
    void writeCopyInBackground(const Image& image, const std::filesystem::path& target);
    void forgetFinishedWrites();

    std::vector<std::future<void>> pendingWrites;
    std::size_t webpDecodes = 0;
    bool budgetSpentReported = false;
};

} // namespace quorvane
