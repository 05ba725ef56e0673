#pragma once
// Keeps the skeleton data read most recently, so a character made again (each
// board makes its characters anew) does not read and parse its files again.
// The data is immutable and shared by every node made from it; the cache owns
// at most kMaxKept of them. A key holds the files' text (they are small), so
// a file written anew is parsed anew, however soon after.
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <utility>

#include "platform/skeleton/SkeletonData.h"

namespace quorvane {

class SkeletonDataCache {
public:
    // Room for the characters of a board and of a story scene.
    static constexpr std::size_t kMaxKept = 8;

    // Everything the data is made from.
    struct Key {
        std::string skeletonPath;
        std::string skeletonText;
        std::string atlasText;
        // The folder the atlas pages are asked for under.
        std::string atlasFolder;
        double scale = 1.0;

        bool operator==(const Key&) const = default;
    };

    static SkeletonDataCache& getSharedInstance();
    // Tests: an empty cache.
    static void resetSharedInstance();

    // The data kept for `key`, now the most recently used; nullptr when none.
    std::shared_ptr<const SkeletonData> find(const Key& key);
    // Keeps the data, dropping the least recently used beyond kMaxKept.
    void insert(const Key& key, std::shared_ptr<const SkeletonData> data);
    void clear() { entries.clear(); }
    std::size_t getCount() const { return entries.size(); }

private:
    // From the most to the least recently used.
    std::list<std::pair<Key, std::shared_ptr<const SkeletonData>>> entries;
};

} // namespace quorvane
