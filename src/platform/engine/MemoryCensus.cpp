/*
 * Takes a snapshot of engine memory use and formats it as one line. take() fills a MemoryCensus
 * from the live Node counter, the shared TextureCache and TextImageCache, and the process status
 * file. describe() converts the byte and kilobyte counts to megabytes for logging.
 */
#include "platform/engine/MemoryCensus.h"

#include <fstream>
#include <string>

#include <fmt/format.h>

#include "platform/engine/Node.h"
#include "platform/engine/TextImageCache.h"
#include "platform/engine/TextureCache.h"
#include "platform/foundation/LiveCounter.h"

namespace quorvane {

MemoryCensus MemoryCensus::take()
{
    MemoryCensus census;
    census.nodes = LiveCounter<Node>::live();
    const TextureCache& cache = TextureCache::getSharedInstance();
    census.cachedTextures = cache.getTextureCount();
    census.cachedTextureBytes = cache.getTextureBytes();
    census.textImages = TextImageCache::getSharedInstance().getCount();
    census.residentKilobytes = readResidentKilobytes();
    return census;
}

// Scans /proc/self/status for the line that starts with "VmRSS:". rfind with position 0 can only
// match at the start of the line. On a system without that file, the loop never runs and the
// result is 0.
long MemoryCensus::readResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            try {
                // stol skips the spaces after the tag and stops at the unit, so "VmRSS:   103834
                // kB" yields 103834.
                return std::stol(line.substr(6));
            } catch (const std::exception&) {
                return 0;
            }
        }
    }
    return 0;
}

std::string MemoryCensus::describe() const
{
    // Bytes are divided by 1024*1024 and kilobytes by 1024. For example, 25270272 texture bytes
    // print as 24.1 MB.
    constexpr double kMegabyte = 1024.0 * 1024.0;
    return fmt::format("nodes {}, cached textures {} ({:.1f} MB), text pictures {}, resident {:.1f} MB", nodes,
                       cachedTextures, static_cast<double>(cachedTextureBytes) / kMegabyte, textImages,
                       static_cast<double>(residentKilobytes) / 1024.0);
}

} // namespace quorvane
