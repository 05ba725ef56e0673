/*
 * Loads a story scene by name. The name is checked to be one plain file name, put into the path
 * template, read from the bundle and parsed. The top-level list is then turned into FrameData in
 * order. Each failure logs one error and gives an empty list, and a single non-object element
 * empties the whole result. The shared instance holds no state, so its const methods need no call
 * order.
 */
#include "story/frames/FrameDataBuilder.h"

#include <spdlog/spdlog.h>

#include "configuration/json/exception.h"
#include "configuration/json/object.h"
#include "configuration/json/reader.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Placeholder.h"

namespace quorvane {

namespace {
// A scene name names one file of the folder: no separators, no way up.
bool isPlainName(const std::string& name)
{
    // Rejects empty names, either kind of slash, and any "..", so "a/b" and "..x" both fail even
    // though the second has no separator.
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}
} // namespace

FrameDataBuilder& FrameDataBuilder::getSharedInstance()
{
    // A function-local static, built once on first call.
    static FrameDataBuilder builder;
    return builder;
}

std::string FrameDataBuilder::scenePath(const std::string& sceneName)
{
    // Fills the first "%@", so "intro" gives Assets/json/storyScenes/intro.json.
    return Placeholder::fillFirst(StoryScenePath, "%@", sceneName);
}

std::vector<FrameData> FrameDataBuilder::buildForSceneName(const std::string& sceneName) const
{
    const std::optional<json::value> parsed = fetchJson(sceneName);
    if (!parsed) {
        return {};
    }
    // A parsed file that is an object or a scalar is an error, not a one-frame scene.
    if (parsed->get_kind() != json::kind::array) {
        spdlog::error("Story scene {} is not a list of frames", sceneName);
        return {};
    }
    return buildFrameDataFrom(parsed->get_array());
}

std::optional<json::value> FrameDataBuilder::fetchJson(const std::string& sceneName) const
{
    if (!isPlainName(sceneName)) {
        spdlog::error("No story scene file for the name '{}'", sceneName);
        return std::nullopt;
    }
    const std::string path = scenePath(sceneName);
    const std::optional<std::string> text = FileLocations::readFile(FileLocations::bundleRoot() / path);
    if (!text) {
        spdlog::error("Story scene file {} cannot be read", path);
        return std::nullopt;
    }
    try {
        // Only json::exception is caught; its position is logged to point into the file.
        return json::parse(*text);
    } catch (const json::exception& error) {
        spdlog::error("Story scene file {} does not parse (stopped at byte {})", path, error.position);
        return std::nullopt;
    }
}

std::vector<FrameData> FrameDataBuilder::buildFrameDataFrom(const json::array& frames) const
{
    std::vector<FrameData> result;
    result.reserve(frames.size());
    for (const json::value& frame : frames) {
        if (frame.get_kind() != json::kind::object) {
            // Drops the whole list rather than skipping the element, so a partly valid scene plays
            // nothing.
            spdlog::error("A frame list holds a value that is not a frame; no frames are played");
            return {};
        }
        result.push_back(FrameData::fromObject(frame.get_object()));
    }
    return result;
}

} // namespace quorvane
