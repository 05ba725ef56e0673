/*
 * Lays out text in two ways. textLayoutBreak splits the text into pieces that each begin at a mark
 * of the first tier, or into single characters once no tiers are left. It packs the pieces
 * greedily into lines, and any line still too wide alone is broken again with the remaining tiers.
 * breakBefore compares that result with one pass that uses every mark as a single tier. wrapWithin
 * only switches the label's own wrapping on or off.
 */
#include "platform/app/TextLayout.h"

#include "platform/engine/Label.h"
#include "platform/foundation/Utf8.h"

namespace quorvane {

namespace {
bool textLayoutFits(const std::string& text, const std::string& fontName, double fontSize, double maxWidth)
{
    return Label::measure(text, fontName, fontSize).width <= maxWidth;
}

std::vector<std::string> textLayoutBreak(const std::string& text, const std::vector<std::string_view>& marks,
                                         const std::string& fontName, double fontSize, double maxWidth)
{
    std::vector<std::string> pieces;
    if (marks.empty()) {
        // Whole characters, never a part of one.
        for (std::size_t at = 0; at < text.size();) {
            const Utf8::Decoded letter = Utf8::decode(text, at);
            // A byte that does not decode becomes a piece of its own, so the loop always moves
            // forward.
            const std::size_t bytes = letter.status == Utf8::DecodeStatus::Ok ? letter.length : 1;
            pieces.push_back(text.substr(at, bytes));
            at += bytes;
        }
    } else {
        for (std::size_t start = 0; start < text.size();) {
            // Searching from start + 1 keeps each mark at the front of its piece, and a mark at
            // the very start gives no empty piece. Any character of the tier string counts as a
            // mark.
            std::size_t end = text.find_first_of(marks.front(), start + 1);
            end = end == std::string::npos ? text.size() : end;
            pieces.push_back(text.substr(start, end - start));
            start = end;
        }
    }
    std::vector<std::string> lines;
    std::string line;
    for (const auto& piece : pieces) {
        // A line always takes its first piece, even one wider than maxWidth; such a line is dealt
        // with below.
        if (line.empty() || textLayoutFits(line + piece, fontName, fontSize, maxWidth)) {
            line += piece;
        } else {
            lines.push_back(line);
            line = piece;
        }
        if (!marks.empty() && !textLayoutFits(line, fontName, fontSize, maxWidth)) {
            // Wider than a line alone: broken at the next marks, its last line kept open.
            auto parts = textLayoutBreak(line, {marks.begin() + 1, marks.end()}, fontName, fontSize, maxWidth);
            // The last part stays open, so the following pieces can still join it.
            line = parts.back();
            parts.pop_back();
            lines.insert(lines.end(), parts.begin(), parts.end());
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}
} // namespace

void TextLayout::wrapWithin(Label& label, double maxWidth)
{
    const double natural = Label::measure(label.getString(), label.getFontName(), label.getFontSize()).width;
    // A width of 0 leaves the label unwrapped, so a short text keeps its natural width.
    label.setMaxLineWidth(natural > maxWidth ? maxWidth : 0.0);
}

std::vector<std::string> TextLayout::breakBefore(const std::string& text, const std::vector<std::string_view>& marks,
                                                 const std::string& fontName, double fontSize, double maxWidth)
{
    auto preferred = textLayoutBreak(text, marks, fontName, fontSize, maxWidth);
    // A single line cannot get shorter, and a single tier has nothing to combine.
    if (preferred.size() < 2 || marks.size() < 2) {
        return preferred;
    }
    // Lines half empty for want of a preferred mark would push the text off
    // its room: any mark, when that takes fewer lines.
    std::string any;
    for (const auto& tier : marks) {
        // With tiers "@" and ".", `any` is "@.", so a break may come before either mark.
        any += tier;
    }
    auto packed = textLayoutBreak(text, {any}, fontName, fontSize, maxWidth);
    // On a tie the preferred breaks are kept.
    return packed.size() < preferred.size() ? packed : preferred;
}

} // namespace quorvane
