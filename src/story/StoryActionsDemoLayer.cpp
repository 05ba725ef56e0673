/*
 * Makes the demo's scene with the story-scene tag and feeds StoryScene the frames built from the
 * bundled JSON file. Any failure (the file cannot be read, the text does not parse, or the top
 * level is not an array) is logged and gives an empty frame list.
 */
#include "story/StoryActionsDemoLayer.h"

#include <spdlog/spdlog.h>

#include "configuration/json/exception.h"
#include "configuration/json/reader.h"
#include "platform/engine/SceneNode.h"
#include "platform/foundation/FileLocations.h"
#include "story/frames/FrameDataBuilder.h"

namespace quorvane {

std::shared_ptr<SceneNode> StoryActionsDemoLayer::scene()
{
    auto scene = SceneNode::create();
    auto layer = std::make_shared<StoryActionsDemoLayer>();
    layer->setTag(StorySceneTag);
    layer->setName(ScreenName);
    scene->addChild(layer);
    return scene;
}

std::vector<FrameData> StoryActionsDemoLayer::loadFrames() const
{
    const auto text = FileLocations::readFile(FileLocations::bundleRoot() / FramesPath);
    if (!text) {
        spdlog::error("The demo's frames {} cannot be read", FramesPath);
        return {};
    }
    try {
        const json::value frames = json::parse(*text);
        // Only an array reaches the frame builder; any other kind falls through to the error
        // below.
        if (frames.get_kind() == json::kind::array) {
            return FrameDataBuilder::getSharedInstance().buildFrameDataFrom(frames.get_array());
        }
    } catch (const json::exception& error) {
        spdlog::error("The demo's frames {} do not parse (stopped at byte {})", FramesPath, error.position);
        return {};
    }
    spdlog::error("The demo's frames {} are not a list", FramesPath);
    return {};
}

} // namespace quorvane
