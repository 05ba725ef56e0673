#pragma once
// A text node drawn with a TrueType font (SDL2_ttf): font name (a file or a
// name the font cache resolves), size in points, colour (the node colour),
// alignment, an optional fixed box, wrapping at a maximum line width and an
// outline. The text is rendered again whenever one of these changes.
#include <memory>
#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/TextAlignment.h"
#include "platform/engine/Texture2D.h"

namespace quorvane {

class Label : public Node {
public:
    static std::shared_ptr<Label> create(const std::string& text, const std::string& fontName, double fontSize);
    // A label with a fixed box (zero: the text's own size) and alignments.
    static std::shared_ptr<Label> create(const std::string& text, const std::string& fontName, double fontSize,
                                         const Size& dimensions, TextAlignment alignment,
                                         VerticalTextAlignment verticalAlignment = VerticalTextAlignment::Top);
    Label();

    // The size the text takes (wrapped at `maxWidth` points when above 0).
    static Size measure(const std::string& text, const std::string& fontName, double fontSize, double maxWidth = 0.0);

    const std::string& getString() const { return text; }
    void setString(const std::string& value);
    const std::string& getFontName() const { return fontName; }
    void setFontName(const std::string& value);
    double getFontSize() const { return fontSize; }
    void setFontSize(double value);
    TextAlignment getHorizontalAlignment() const { return alignment; }
    void setHorizontalAlignment(TextAlignment value);
    VerticalTextAlignment getVerticalAlignment() const { return verticalAlignment; }
    void setVerticalAlignment(VerticalTextAlignment value);
    // A fixed box for the text; zero lets the label take the text's size.
    const Size& getDimensions() const { return dimensions; }
    void setDimensions(const Size& value);
    // Lines longer than this wrap (0: only at line breaks).
    double getMaxLineWidth() const { return maxLineWidth; }
    void setMaxLineWidth(double value);
    const Color& getOutlineColor() const { return outlineColor; }
    void setOutlineColor(const Color& value);
    double getOutlineWidth() const { return outlineWidth; }
    void setOutlineWidth(double value);

    // How many times the text was rasterised (once per change of what it shows).
    std::size_t getRenderCount() const { return renderCount; }

    void draw(Renderer& renderer, const AffineTransform& nodeToTarget, double displayedOpacity,
              const Color& displayedColor) override;

private:
    void renderText();

    std::string text;
    std::string fontName;
    double fontSize = 12.0;
    TextAlignment alignment = TextAlignment::Center;
    VerticalTextAlignment verticalAlignment = VerticalTextAlignment::Top;
    Size dimensions;
    double maxLineWidth = 0.0;
    Color outlineColor = Color::black();
    double outlineWidth = 0.0;

    std::shared_ptr<Texture2D> fillTexture;
    std::shared_ptr<Texture2D> outlineTexture;
    Size textSize;
    std::size_t renderCount = 0;
};

} // namespace quorvane
