#include "story/SceneListReader.h"

#include <spdlog/spdlog.h>

#include "configuration/json/array.h"
#include "configuration/json/exception.h"
#include "configuration/json/object.h"
#include "configuration/json/reader.h"
#include "story/frames/FrameValue.h"

namespace quorvane {

std::vector<SceneListReader::Row> SceneListReader::read(const std::string& text, const std::string& path)
{
    std::vector<Row> rows;
    try {
        const json::value list = json::parse(text);
        if (list.get_kind() != json::kind::array) {
            return rows;
        }
        const json::array& entries = list.get_array();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const json::value& entry = entries.at(i);
            if (entry.get_kind() != json::kind::object) {
                continue;
            }
            const json::object& row = entry.get_object();
            if (!row.contains("name") || !row.contains("type")) {
                continue;
            }
            const auto name = FrameValue::toString(row.at("name"));
            const auto type = FrameValue::toString(row.at("type"));
            if (name && type) {
                rows.emplace_back(*name, *type);
            }
        }
    } catch (const json::exception& error) {
        spdlog::error("The scene list {} does not parse (stopped at byte {})", path, error.position);
    }
    return rows;
}

} // namespace quorvane
