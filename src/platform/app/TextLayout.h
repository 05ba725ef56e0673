#pragma once
// Wrapping labels only when they need it: a label that wraps takes its
// wrap width as its own width even for a short text, so widgets that size
// themselves to their text (message boxes, underlines) wrap only text wider
// than the room they have; and breaking texts without spaces (addresses),
// which the font's own wrapping could only cut anywhere. Stateless.
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

class Label;

class TextLayout {
public:
    // Wraps the label at `maxWidth` points when its text is wider, else not at all.
    static void wrapWithin(Label& label, double maxWidth);
    // The text in lines no wider than `maxWidth` points in the font, broken
    // only before a mark of `marks`, the first string's marks preferred
    // ("john.smith" then "@example.org": no line ends in a mark that reads
    // as punctuation); a run no mark splits that is wider alone is cut
    // between characters.
    static std::vector<std::string> breakBefore(const std::string& text, const std::vector<std::string_view>& marks,
                                                const std::string& fontName, double fontSize, double maxWidth);
};

} // namespace quorvane
