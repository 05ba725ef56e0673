#pragma once
// What a speech bubble needs from whoever speaks: the font to write the line
// in, the node to stand beside, and the speaker's sound switch. Characters
// implement it; a narrating bubble stands in as its own speaker.
#include <memory>
#include <string>

namespace quorvane {

class Node;

class Speech {
public:
    virtual ~Speech() = default;

    virtual std::string fontName() const = 0;
    virtual double fontSize() const = 0;
    virtual std::shared_ptr<Node> getRootNode() const = 0;
    // Asked only of characters: a bubble speaking for itself has no sounds.
    virtual bool isSoundEffectDisabled() const { return false; }
    virtual void setIsSoundEffectDisabled(bool) {}
};

} // namespace quorvane
