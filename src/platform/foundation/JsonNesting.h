#pragma once
// Bounds on JSON text read from files that other programs or people can
// write (the settings file, the shared pasteboards): how deep its arrays and
// objects nest, found in one pass before any parser builds a value, so a
// hostile file can neither exhaust the stack nor make writing it back grow
// with the square of its depth. Stateless.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorvane {

class JsonNesting {
public:
    // The game's own values need a handful of levels.
    static constexpr int kMaxDepth = 16;
    // Larger settings or pasteboard files cannot be ours.
    static constexpr std::uintmax_t kMaxFileBytes = 4u * 1024u * 1024u;

    // The deepest nesting of arrays and objects in the text, brackets inside
    // strings not counted; stops counting once past `limit`.
    static int depthOf(std::string_view text, int limit = kMaxDepth);
    static bool isWithinBound(std::string_view text) { return depthOf(text) <= kMaxDepth; }
};

} // namespace quorvane
