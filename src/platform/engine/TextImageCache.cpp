/*
 * A least-recently-used cache built from a map of key to entry and a list of keys, newest at the
 * front. Each entry keeps its own list position, so a hit moves it to the front without a search.
 * The byte count is the sum of the entries' sizes and is kept within the budget by dropping keys
 * from the back of the list.
 */
#include "platform/engine/TextImageCache.h"

namespace quorvane {

namespace {
std::unique_ptr<TextImageCache>& sharedTextImageCache()
{
    static std::unique_ptr<TextImageCache> cache = std::make_unique<TextImageCache>();
    return cache;
}
} // namespace

TextImageCache& TextImageCache::getSharedInstance()
{
    return *sharedTextImageCache();
}

void TextImageCache::resetSharedInstance()
{
    sharedTextImageCache() = std::make_unique<TextImageCache>();
}

std::optional<TextImageCache::Pictures> TextImageCache::find(const Key& key)
{
    const auto found = entries.find(key);
    if (found == entries.end()) {
        return std::nullopt;
    }
    recency.splice(recency.begin(), recency, found->second.recency);
    return found->second.pictures;
}

void TextImageCache::insert(const Key& key, Pictures pictures)
{
    if (const auto found = entries.find(key); found != entries.end()) {
        erase(found);
    }
    const std::size_t size = bytesOf(pictures);
    // Entries without a fill picture, or bigger than the whole budget, are not kept; any older
    // entry under the same key was removed just above either way.
    if (!pictures.fill || size > budgetBytes) {
        return;
    }
    // Makes room first: with a budget of 4 MB, a 1 MB picture leaves at most 3 MB for older
    // entries.
    trimTo(budgetBytes - size);
    recency.push_front(key);
    entries.emplace(key, Entry{std::move(pictures), size, recency.begin()});
    bytes += size;
}

void TextImageCache::clear()
{
    entries.clear();
    recency.clear();
    bytes = 0;
}

void TextImageCache::setBudgetBytes(std::size_t value)
{
    budgetBytes = value;
    trimTo(budgetBytes);
}

std::size_t TextImageCache::bytesOf(const Pictures& pictures)
{
    std::size_t total = 0;
    for (const auto& texture : {pictures.fill, pictures.outline}) {
        if (texture) {
            total += static_cast<std::size_t>(texture->getPixelsWide())
                * static_cast<std::size_t>(texture->getPixelsHigh()) * 4;
        }
    }
    return total;
}

void TextImageCache::erase(std::map<Key, Entry>::iterator it)
{
    bytes -= it->second.bytes;
    recency.erase(it->second.recency);
    entries.erase(it);
}

void TextImageCache::trimTo(std::size_t limit)
{
    while (bytes > limit && !recency.empty()) {
        erase(entries.find(recency.back()));
    }
}

} // namespace quorvane
