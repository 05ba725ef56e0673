#pragma once
// Reads a story scene's file, "Assets/json/storyScenes/<scene name>.json" in
// the bundle, into its frame list in file order. A file that is missing,
// does not parse or is not a list of frame objects gives no frames and one
// log line, so the scene simply ends. One shared instance; stateless.
#include <optional>
#include <string>
#include <vector>

#include "configuration/json/array.h"
#include "configuration/json/value.h"
#include "story/frames/FrameData.h"

namespace quorvane {

class FrameDataBuilder {
public:
    static constexpr const char* StoryScenePath = "Assets/json/storyScenes/%@.json";

    static FrameDataBuilder& getSharedInstance();

    std::vector<FrameData> buildForSceneName(const std::string& sceneName) const;
    // The parsed file; nullopt (logged) when the name cannot be a file of
    // the folder, the file is missing or it does not parse.
    std::optional<json::value> fetchJson(const std::string& sceneName) const;
    // One frame per element, in order; empty (logged) when an element is not an object.
    std::vector<FrameData> buildFrameDataFrom(const json::array& frames) const;
    // The bundle-relative path of a scene's file.
    static std::string scenePath(const std::string& sceneName);
};

} // namespace quorvane
