#pragma once
// Sprite frames by name: frames registered by the game (atlas pictures, or
// textures made at run time) and the whole-image frames of files asked for by name.
#include <map>
#include <memory>
#include <string>

#include "platform/engine/SpriteFrame.h"

namespace quorvane {

class SpriteFrameCache {
public:
    static SpriteFrameCache& getSharedInstance();
    static void resetSharedInstance();

    void addSpriteFrame(std::shared_ptr<SpriteFrame> frame, const std::string& name);
    // The frame registered under the name, or nullptr (files are not loaded here).
    std::shared_ptr<SpriteFrame> spriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    // Drops the frames nothing but the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();

private:
    std::map<std::string, std::shared_ptr<SpriteFrame>> frames;
};

} // namespace quorvane
