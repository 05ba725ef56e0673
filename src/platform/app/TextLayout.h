#pragma once
// Wrapping labels only when they need it: a label that wraps takes its
// wrap width as its own width even for a short text, so widgets that size
// themselves to their text (message boxes, underlines) wrap only text wider
// than the room they have. Stateless.
namespace quorvane {

class Label;

class TextLayout {
public:
    // Wraps the label at `maxWidth` points when its text is wider, else not at all.
    static void wrapWithin(Label& label, double maxWidth);
};

} // namespace quorvane
