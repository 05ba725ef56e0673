#pragma once
// Keeps the pictures of label texts already rasterised, so a text shown again
// in the same font, size, wrap, alignment and outline (a candy's number, a
// header, the loading message) is not drawn by the font engine again. Labels
// tint the white pictures when drawing, so colour is not part of a key. Owns
// the most recently used pictures up to a byte budget; a label keeps its own
// picture alive for as long as it shows it.
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/TextAlignment.h"
#include "platform/engine/Texture2D.h"

namespace quorvane {

class TextImageCache {
public:
    // Pixel bytes kept: a candy's number is about 8 KB, a board's texts well
    // under 1 MB.
    static constexpr std::size_t kDefaultBudgetBytes = 4u * 1024u * 1024u;

    // Everything the pixels depend on. The font is its resolved file, so a
    // changed font table cannot answer an old picture.
    struct Key {
        std::string text;
        std::string fontFile;
        int pixelSize = 0;
        int wrapPixels = 0;
        TextAlignment alignment = TextAlignment::Center;
        int outlinePixels = 0;
        double contentScale = 1.0;

        auto operator<=>(const Key&) const = default;
    };
    // The text in white, and its outline when one was asked for.
    struct Pictures {
        std::shared_ptr<Texture2D> fill;
        std::shared_ptr<Texture2D> outline;
    };

    static TextImageCache& getSharedInstance();
    // Tests: an empty cache with the default budget.
    static void resetSharedInstance();

    // The pictures made for `key`, now the most recently used; nullopt when
    // none are kept.
    std::optional<Pictures> find(const Key& key);
    // Keeps the pictures of `key`, dropping the least recently used ones
    // beyond the budget. Pictures larger than the whole budget are not kept.
    void insert(const Key& key, Pictures pictures);
    void clear();

    std::size_t getCount() const { return entries.size(); }
    std::size_t getBytes() const { return bytes; }
    std::size_t getBudgetBytes() const { return budgetBytes; }
    void setBudgetBytes(std::size_t value);

private:
    struct Entry {
        Pictures pictures;
        std::size_t bytes = 0;
        std::list<Key>::iterator recency;
    };

    static std::size_t bytesOf(const Pictures& pictures);
    void erase(std::map<Key, Entry>::iterator it);
    void trimTo(std::size_t limit);

    std::map<Key, Entry> entries;
    // Keys from the most to the least recently used.
    std::list<Key> recency;
    std::size_t bytes = 0;
    std::size_t budgetBytes = kDefaultBudgetBytes;
};

} // namespace quorvane
