#pragma once
// How well each text of an HTML e-mail stands out: the e-mail is walked
// element by element, and each text gets the colours it is drawn in and on.
// A fault in the e-mail (a colour or background the walk cannot read, a
// stray closing tag) is a test failure where it is met.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Color.h"
#include "support/TextContrast.h"

namespace quorvane::test {

// Every text of an e-mail and the colours it is drawn in and on, read from
// the inline styles of the elements around it (the template uses no other
// styling): the nearest "color", the nearest solid "background" and the
// opacity of the elements between the two.
struct EmailText {
    std::string text;
    std::string color; // as written, "#rrggbb"
    std::string background;
    double opacity = 1.0;
    Color seen; // the colour over its background, faded by the opacity
    Color behind;
};

inline Color colourOfHex(const std::string& hex)
{
    unsigned red = 0;
    unsigned green = 0;
    unsigned blue = 0;
    if (hex.size() != 7 || std::sscanf(hex.c_str(), "#%2x%2x%2x", &red, &green, &blue) != 3) {
        ADD_FAILURE() << "a colour the test cannot read: " << hex;
    }
    return Color::fromBytes(static_cast<int>(red), static_cast<int>(green), static_cast<int>(blue));
}

inline std::string trimmedText(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The declarations of a style attribute, by property.
inline std::map<std::string, std::string> styleOf(const std::string& tag)
{
    std::map<std::string, std::string> declarations;
    const auto start = tag.find("style=\"");
    if (start == std::string::npos) {
        return declarations;
    }
    const auto end = tag.find('"', start + 7);
    std::string style = tag.substr(start + 7, end - start - 7);
    std::size_t from = 0;
    while (from < style.size()) {
        auto semicolon = style.find(';', from);
        if (semicolon == std::string::npos) {
            semicolon = style.size();
        }
        const std::string declaration = style.substr(from, semicolon - from);
        const auto colon = declaration.find(':');
        if (colon != std::string::npos) {
            declarations[trimmedText(declaration.substr(0, colon))] = trimmedText(declaration.substr(colon + 1));
        }
        from = semicolon + 1;
    }
    return declarations;
}

inline std::vector<EmailText> textsOfEmail(const std::string& html)
{
    struct Element {
        std::string name;
        std::optional<std::string> color;
        std::optional<std::string> background;
        double opacity = 1.0;
    };
    static const std::set<std::string> kVoid = {"meta", "br", "hr", "img", "input", "link", "wbr"};
    std::vector<Element> open;
    std::vector<EmailText> texts;
    // The body only: the head's title is not drawn on the page.
    const auto bodyAt = html.find("<body");
    const auto bodyEnd = html.find("</body>");
    EXPECT_TRUE(bodyAt != std::string::npos && bodyEnd != std::string::npos);
    const std::string body = bodyAt == std::string::npos || bodyEnd == std::string::npos
        ? std::string()
        : html.substr(bodyAt, bodyEnd + 7 - bodyAt);
    std::size_t at = 0;
    while (at < body.size()) {
        const auto tagAt = body.find('<', at);
        const std::string text = trimmedText(body.substr(at, std::min(tagAt, body.size()) - at));
        if (!text.empty()) {
            EmailText found{text, "", "", 1.0, {}, {}};
            double opacity = 1.0;
            bool fadedBehind = false;
            for (auto element = open.rbegin(); element != open.rend(); ++element) {
                if (found.color.empty() && element->color) {
                    found.color = *element->color;
                }
                if (found.background.empty()) {
                    opacity *= element->opacity;
                    if (element->background) {
                        found.background = *element->background;
                    }
                } else {
                    fadedBehind = fadedBehind || element->opacity < 1.0;
                }
            }
            EXPECT_FALSE(fadedBehind) << "\"" << text << "\" sits on a faded background the test cannot mix";
            if (found.color.empty() || found.background.empty()) {
                ADD_FAILURE() << "\"" << text << "\" has no colour or no background of its own";
            } else {
                found.opacity = opacity;
                found.behind = colourOfHex(found.background);
                const Color drawn = colourOfHex(found.color);
                found.seen = {drawn.r * opacity + found.behind.r * (1.0 - opacity),
                              drawn.g * opacity + found.behind.g * (1.0 - opacity),
                              drawn.b * opacity + found.behind.b * (1.0 - opacity)};
                texts.push_back(found);
            }
        }
        if (tagAt == std::string::npos) {
            break;
        }
        const auto tagEnd = body.find('>', tagAt);
        if (tagEnd == std::string::npos) {
            ADD_FAILURE() << "a tag without its end";
            break;
        }
        const std::string tag = body.substr(tagAt, tagEnd - tagAt + 1);
        at = tagEnd + 1;
        if (tag.rfind("<!", 0) == 0) {
            continue;
        }
        if (tag.rfind("</", 0) == 0) {
            const std::string name = trimmedText(tag.substr(2, tag.size() - 3));
            EXPECT_TRUE(!open.empty() && open.back().name == name) << "a stray " << tag;
            if (!open.empty()) {
                open.pop_back();
            }
            continue;
        }
        const std::string name = tag.substr(1, tag.find_first_of(" />", 1) - 1);
        if (kVoid.count(name) != 0 || tag.rfind("/>") == tag.size() - 2) {
            continue;
        }
        Element element{name, std::nullopt, std::nullopt, 1.0};
        for (const auto& [property, value] : styleOf(tag)) {
            if (property == "color") {
                element.color = value;
            } else if (property == "background" || property == "background-color") {
                element.background = value;
            } else if (property == "opacity") {
                element.opacity = std::stod(value);
            }
        }
        open.push_back(std::move(element));
    }
    EXPECT_TRUE(open.empty()) << open.size() << " elements left open";
    return texts;
}

// The contrast of a text as a reader sees it.
inline double contrastOf(const EmailText& text)
{
    return contrastRatio(relativeLuminance(text.seen), relativeLuminance(text.behind));
}

} // namespace quorvane::test
