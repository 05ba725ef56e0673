#pragma once
// A small XML reader for the engine's own data files (tile maps): elements,
// attributes, text and the five standard entities; comments, declarations
// and processing instructions are skipped. Bad or oversized input is
// refused with a reason, never half-read.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvane {

class XmlElement {
public:
    static constexpr std::size_t kMaxDepth = 64;
    static constexpr std::size_t kMaxSize = 32 * 1024 * 1024;

    // The document's root element, or nullopt with `error` set.
    static std::optional<XmlElement> parse(const std::string& text, std::string& error);

    const std::string& getName() const { return name; }
    const std::string& getText() const { return text; }
    const std::vector<XmlElement>& getChildren() const { return children; }
    // The attribute's value, or `fallback`.
    std::string attribute(const std::string& key, const std::string& fallback = "") const;
    bool hasAttribute(const std::string& key) const { return attributes.count(key) != 0; }
    // The attribute as a number; nullopt when missing or not a number.
    std::optional<double> numberAttribute(const std::string& key) const;
    // The first child of that name.
    const XmlElement* child(const std::string& childName) const;

private:
    friend class XmlParser;

    std::string name;
    std::map<std::string, std::string> attributes;
    std::vector<XmlElement> children;
    std::string text;
};

} // namespace quorvane
