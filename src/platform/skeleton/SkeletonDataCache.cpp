/*
 * Keeps parsed skeleton data in a most-recently-used list behind one process-wide instance. find
 * moves a hit to the front; insert puts data there and drops entries from the back beyond
 * kMaxKept, so the back is always the least recently used.
 */
#include "platform/skeleton/SkeletonDataCache.h"

namespace quorvane {

namespace {
std::unique_ptr<SkeletonDataCache>& sharedCache()
{
    static std::unique_ptr<SkeletonDataCache> cache = std::make_unique<SkeletonDataCache>();
    return cache;
}
} // namespace

SkeletonDataCache& SkeletonDataCache::getSharedInstance()
{
    return *sharedCache();
}

void SkeletonDataCache::resetSharedInstance()
{
    // References taken from getSharedInstance before this call dangle once the old cache is
    // destroyed.
    sharedCache() = std::make_unique<SkeletonDataCache>();
}

std::shared_ptr<const SkeletonData> SkeletonDataCache::find(const Key& key)
{
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->first == key) {
            entries.splice(entries.begin(), entries, it);
            return entries.front().second;
        }
    }
    return nullptr;
}

void SkeletonDataCache::insert(const Key& key, std::shared_ptr<const SkeletonData> data)
{
    if (!data) {
        return;
    }
    // Removing an equal key first keeps each key in the list at most once.
    std::erase_if(entries, [&key](const auto& entry) { return entry.first == key; });
    entries.emplace_front(key, std::move(data));
    while (entries.size() > kMaxKept) {
        entries.pop_back();
    }
}

} // namespace quorvane
