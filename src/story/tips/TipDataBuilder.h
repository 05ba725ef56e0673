#pragma once
// Reads a board scene's tips file, "Assets/json/gameSceneTips/<scene>.json",
// into one ordered list of new tip executors per moment. A missing or broken
// file, a moment that is not a list and a type nobody registered are each
// logged; what cannot be read gives no tips, so the round simply runs on.
// One shared instance; stateless.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "configuration/json/array.h"
#include "configuration/json/value.h"

namespace quorvane {

class TipData;
class TipFrameExecutor;

class TipDataBuilder {
public:
    static constexpr const char* TipsPath = "Assets/json/gameSceneTips/%@.json";
    using TipList = std::vector<std::shared_ptr<TipFrameExecutor>>;

    static TipDataBuilder& getSharedInstance();

    // Moment name → its tips in file order; every moment has a (maybe empty) list.
    std::map<std::string, TipList> buildFor(const std::string& sceneName) const;
    std::map<std::string, TipList> buildFromJson(const json::value& tips) const;
    TipList buildDataFor(const json::array& frames) const;
    std::optional<json::value> fetchJson(const std::string& sceneName) const;
    static std::string tipsPath(const std::string& sceneName);

private:
    // A new executor for each tip whose type is registered, in order.
    TipList executorsFor(std::vector<TipData> list) const;
};

} // namespace quorvane
