/*
 * Keeps one process-wide frame cache behind a function-local pointer. Frames live in a
 * name-ordered map whose shared pointers keep each frame alive while it is registered.
 */
#include "platform/engine/SpriteFrameCache.h"

namespace quorvane {

namespace {
std::unique_ptr<SpriteFrameCache>& sharedFrameCache()
{
    static std::unique_ptr<SpriteFrameCache> cache = std::make_unique<SpriteFrameCache>();
    return cache;
}
} // namespace

SpriteFrameCache& SpriteFrameCache::getSharedInstance()
{
    return *sharedFrameCache();
}

void SpriteFrameCache::resetSharedInstance()
{
    // The old cache and its map are destroyed here, so a reference taken from getSharedInstance
    // earlier must not be used afterwards.
    sharedFrameCache() = std::make_unique<SpriteFrameCache>();
}

void SpriteFrameCache::addSpriteFrame(std::shared_ptr<SpriteFrame> frame, const std::string& name)
{
    if (frame) {
        // A null frame is ignored, and a name already present has its frame replaced.
        frames[name] = std::move(frame);
    }
}

std::shared_ptr<SpriteFrame> SpriteFrameCache::spriteFrameByName(const std::string& name) const
{
    const auto found = frames.find(name);
    return found == frames.end() ? nullptr : found->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    frames.erase(name);
}

void SpriteFrameCache::removeUnusedSpriteFrames()
{
    for (auto it = frames.begin(); it != frames.end();) {
        // A count of 1 means only this map holds the frame.
        if (it->second.use_count() == 1) {
            it = frames.erase(it);
        } else {
            ++it;
        }
    }
}

void SpriteFrameCache::removeSpriteFrames()
{
    frames.clear();
}

} // namespace quorvane
