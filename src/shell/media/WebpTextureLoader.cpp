/*
 * Serves the texture cache's images and, for WebP art, prefers a PNG copy in the documents
 * directory that is newer than its WebP, decoding the WebP otherwise and writing a fresh copy on a
 * background thread. loadImage routes by extension; loadWebp maps the request to a copy path,
 * readFreshCopy checks age, size and the decode budget, and writePng saves through a temporary
 * name and a rename. Background writes are futures kept in pendingWrites, pruned before each new
 * write and awaited by the destructor.
 */
#include "shell/media/WebpTextureLoader.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <system_error>
#include <unistd.h>

#include <spdlog/spdlog.h>

#include "data/util/QuorvaneUtil.h"
#include "platform/engine/DecodeBudget.h"
#include "platform/engine/ImageHeader.h"
#include "platform/engine/TextureCache.h"
#include "platform/foundation/DiskSpace.h"
#include "platform/foundation/FileLocations.h"

namespace quorvane {

namespace {
// PNG headers, chunks and a worst-case deflate of incompressible pixels.
constexpr std::uintmax_t kPngOverheadBytes = 64u * 1024u;

// Compared after lowercasing, so the extension's case does not matter.
bool hasWebpExtension(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return extension == WebpTextureLoader::WebpExtension;
}

// A name beside the target that no other writer uses at the same time.
std::filesystem::path temporaryNameBeside(const std::filesystem::path& target)
{
    // The process id plus a process-wide counter keep concurrent writes, here or in another
    // process, on different temporary names.
    static std::atomic<unsigned long> counter{0};
    std::filesystem::path partial = target;
    partial += ".partial-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    return partial;
}
} // namespace

std::shared_ptr<WebpTextureLoader> WebpTextureLoader::install()
{
    auto loader = std::make_shared<WebpTextureLoader>();
    // The callback owns the loader through its shared pointer, so the loader lives as long as the
    // callback stays installed.
    TextureCache::getSharedInstance().setImageLoader(
        [loader](const std::string& path, const std::filesystem::path& fullPath) {
            return loader->loadImage(path, fullPath);
        });
    return loader;
}

WebpTextureLoader::~WebpTextureLoader()
{
    // Blocks until every background write started by this loader has finished.
    waitForPendingWrites();
}

std::optional<Image> WebpTextureLoader::loadImage(const std::string& path, const std::filesystem::path& fullPath)
{
    if (hasWebpExtension(fullPath)) {
        return loadWebp(path, fullPath);
    }
    // Other formats load straight from the file, with the cache's limits for that path.
    return Image::loadFile(fullPath, TextureCache::getSharedInstance().limitsFor(fullPath));
}

std::optional<std::filesystem::path> WebpTextureLoader::pngCopyPathFor(const std::string& path,
                                                                       const std::filesystem::path& fullPath)
{
    const std::filesystem::path requested = std::filesystem::path(path).lexically_normal();
    // Only relative paths that stay below their root after normalising get a copy:
    // "a/../../x.webp" becomes "../x.webp" and is refused, as are empty and absolute paths.
    if (requested.empty() || requested.is_absolute() || *requested.begin() == "..") {
        return std::nullopt;
    }
    const std::string relative =
        QuorvaneUtil::getSharedInstance().convertRelativeWebpToPngPath(requested.generic_string(), fullPath.string());
    return std::filesystem::path(QuorvaneUtil::getSharedInstance().getDocumentsDirectoryPathFor(relative));
}

std::optional<Image> WebpTextureLoader::loadWebp(const std::string& path, const std::filesystem::path& fullPath)
{
    const auto copy = pngCopyPathFor(path, fullPath);
    // A rewrite is wanted only when a copy path exists; readFreshCopy's answer then decides.
    bool remake = copy.has_value();
    if (copy) {
        auto read = readFreshCopy(*copy, fullPath);
        if (read.image) {
            return std::move(read.image);
        }
        remake = read.remake;
    }
    ++webpDecodes;
    // The bundle's own pictures are not charged to the budget.
    auto image = Image::loadFile(fullPath, TextureCache::getSharedInstance().limitsFor(fullPath));
    // The copy is written only when the decode succeeded and readFreshCopy asked for one; a copy
    // refused by the budget is kept.
    if (image && remake) {
        writeCopyInBackground(*image, *copy);
    }
    return image;
}

WebpTextureLoader::CopyRead WebpTextureLoader::readFreshCopy(const std::filesystem::path& copy,
                                                             const std::filesystem::path& webp)
{
    std::error_code error;
    // A missing copy or one that cannot be checked answers the default result.
    if (!std::filesystem::is_regular_file(copy, error)) {
        return {};
    }
    // A WebP file newer than its copy (the art was updated) is decoded again.
    const auto copyTime = std::filesystem::last_write_time(copy, error);
    if (error) {
        return {};
    }
    const auto webpTime = std::filesystem::last_write_time(webp, error);
    // A copy with the same time as its WebP counts as fresh; only a strictly newer WebP is decoded
    // again.
    if (error || copyTime < webpTime) {
        return {};
    }
    // The copy may claim no other size than its original's, read from the
    // WebP's first bytes; an original that does not say is decoded (and
    // refused) by itself.
    std::string problem;
    const auto original = ImageHeader::readFile(webp, problem);
    if (!original) {
        // Unreadable header: no copy is read and none is written; the WebP decode in loadWebp
        // settles it.
        return {std::nullopt, false};
    }
    DecodeBudget& budget = TextureCache::getSharedInstance().getOutsideDecodeBudget();
    if (!budget.allows(original->getWidth(), original->getHeight())) {
        // The copy is not at fault: it stays, and the original is decoded.
        if (!budgetSpentReported) {
            budgetSpentReported = true;
            spdlog::warn("PNG copies of the art are no longer read in this run: {} bytes are left of the budget for "
                         "pictures from outside the bundle; decoding the art from WebP instead",
                         budget.getRemaining());
        }
        return {std::nullopt, false};
    }
    // The copy is decoded with its original's width and height as limits and is charged to the
    // outside budget.
    auto image = Image::loadFile(copy, ImageLimits{original->getWidth(), original->getHeight(), true, &budget});
    if (!image || image->isEmpty()) {
        // Deleted now, so a copy that cannot be read is never read again even
        // when writing its replacement fails.
        std::filesystem::remove(copy, error);
        spdlog::warn("The PNG copy {} cannot be read; deleted, decoding {} again", copy.string(), webp.string());
        return {};
    }
    return {std::move(image), false};
}

std::optional<std::filesystem::path> WebpTextureLoader::writeImageToFile(const Image& image,
                                                                         const std::string& relativePath)
{
    // The relative path is placed under the documents directory.
    return writePng(
        image, std::filesystem::path(QuorvaneUtil::getSharedInstance().getDocumentsDirectoryPathFor(relativePath)));
}

std::optional<std::filesystem::path> WebpTextureLoader::writePng(const Image& image,
                                                                 const std::filesystem::path& target)
{
    // A copy only saves decoding time; the store's answers need the space
    // more. The raw pixels bound the PNG's size from above.
    static std::atomic<bool> stopped{false};
    // Raw pixels plus 64 KiB: 1024 rows with a pitch of 4096 bytes give 4 MiB + 64 KiB.
    const std::uintmax_t largest =
        static_cast<std::uintmax_t>(image.getPitch()) * image.getHeight() + kPngOverheadBytes;
    if (!DiskSpace::leavesReserve(FileLocations::documentsDirectory(), largest)) {
        // Warned once for each run of shortages: the flag is cleared at the next write that finds
        // room.
        if (!stopped.exchange(true)) {
            spdlog::warn("PNG copies of the art stop: the disk of {} has less than {} bytes free beyond the store's "
                         "reserve; the art is decoded from WebP instead",
                         FileLocations::documentsDirectory().string(), largest);
        }
        return std::nullopt;
    }
    stopped = false;
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    if (error) {
        // A read-only data folder refuses every copy alike: said once.
        static std::atomic<bool> told{false};
        // Warned once per process, since the same folder error would recur on every write.
        if (!told.exchange(true)) {
            spdlog::warn("No PNG copy of the art can be kept: the folder {} cannot be made ({}); the art is decoded "
                         "from WebP instead",
                         target.parent_path().string(), error.message());
        }
        return std::nullopt;
    }
    const std::filesystem::path partial = temporaryNameBeside(target);
    // A failed save removes the partial file so it does not pile up beside the target.
    if (!image.savePng(partial)) {
        std::filesystem::remove(partial, error);
        return std::nullopt;
    }
    // The temporary file sits beside the target, so the rename replaces the target in one step and
    // readers see either the old copy or the whole new one.
    std::filesystem::rename(partial, target, error);
    if (error) {
        spdlog::warn("Could not put the PNG copy {} in place: {}", target.string(), error.message());
        std::filesystem::remove(partial, error);
        return std::nullopt;
    }
    return target;
}

void WebpTextureLoader::writeCopyInBackground(const Image& image, const std::filesystem::path& target)
{
    forgetFinishedWrites();
    // The lambda captures the image and target by value, so the write does not depend on the
    // caller's image after this returns.
    pendingWrites.push_back(std::async(std::launch::async, [image, target] { writePng(image, target); }));
}

void WebpTextureLoader::forgetFinishedWrites()
{
    // A zero wait polls without blocking; only finished futures are dropped, since destroying an
    // unfinished std::async future would block.
    std::erase_if(pendingWrites, [](std::future<void>& write) {
        return write.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
}

void WebpTextureLoader::waitForPendingWrites()
{
    // Waits in order for each write still held, then empties the list.
    for (auto& write : pendingWrites) {
        write.wait();
    }
    pendingWrites.clear();
}

} // namespace quorvane
