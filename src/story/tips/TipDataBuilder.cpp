#include "story/tips/TipDataBuilder.h"

#include <spdlog/spdlog.h>

#include "configuration/json/exception.h"
#include "configuration/json/object.h"
#include "configuration/json/reader.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Placeholder.h"
#include "story/frames/FrameDataBuilder.h"
#include "story/tips/TipEvent.h"
#include "story/tips/TipExecutorRegistry.h"
#include "story/tips/TipFrameExecutor.h"

namespace quorvane {

namespace {
constexpr const char* kExecutorSuffix = "Executor";

bool isPlainName(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}
} // namespace

TipDataBuilder& TipDataBuilder::getSharedInstance()
{
    static TipDataBuilder builder;
    return builder;
}

std::map<std::string, TipDataBuilder::TipList> TipDataBuilder::buildFor(const std::string& sceneName) const
{
    const std::optional<json::value> parsed = fetchJson(sceneName);
    if (!parsed) {
        return buildFromJson(json::value());
    }
    return buildFromJson(*parsed);
}

std::map<std::string, TipDataBuilder::TipList> TipDataBuilder::buildFromJson(const json::value& tips) const
{
    std::map<std::string, TipList> moments;
    for (const char* event : TipEvent::All) {
        moments[event];
    }
    if (tips.get_kind() != json::kind::object) {
        if (tips.get_kind() != json::kind::null) {
            spdlog::error("The tips file is not an object of moments; no tips are run");
        }
        return moments;
    }
    const json::object& object = tips.get_object();
    for (const char* event : TipEvent::All) {
        if (!object.contains(event)) {
            continue;
        }
        const json::value& frames = object.at(event);
        if (frames.get_kind() != json::kind::array) {
            spdlog::error("The tips of {} are not a list; that moment has no tips", event);
            continue;
        }
        moments[event] = buildDataFor(frames.get_array());
    }
    return moments;
}

TipDataBuilder::TipList TipDataBuilder::buildDataFor(const json::array& frames) const
{
    TipList tips;
    for (FrameData& frame : FrameDataBuilder::getSharedInstance().buildFrameDataFrom(frames)) {
        const std::string className = frame.getType() + kExecutorSuffix;
        auto executor = TipExecutorRegistry::getSharedInstance().create(frame.getType());
        if (!executor) {
            spdlog::error("No tip executor {}; the tip is left out", className);
            continue;
        }
        executor->setTipData(TipData(std::move(frame)));
        tips.push_back(std::move(executor));
    }
    return tips;
}

std::optional<json::value> TipDataBuilder::fetchJson(const std::string& sceneName) const
{
    if (!isPlainName(sceneName)) {
        spdlog::error("No tips file for the name '{}'", sceneName);
        return std::nullopt;
    }
    const std::string path = tipsPath(sceneName);
    const std::optional<std::string> text = FileLocations::readFile(FileLocations::bundleRoot() / path);
    if (!text) {
        spdlog::error("Tips file {} cannot be read", path);
        return std::nullopt;
    }
    try {
        return json::parse(*text);
    } catch (const json::exception& error) {
        spdlog::error("Tips file {} does not parse (stopped at byte {})", path, error.position);
        return std::nullopt;
    }
}

std::string TipDataBuilder::tipsPath(const std::string& sceneName)
{
    return Placeholder::fillFirst(TipsPath, "%@", sceneName);
}

} // namespace quorvane
