/*
 * Parses the scene list text and keeps, in file order, each row that is an object whose "name" and
 * "type" both convert to text. A top-level value that is not an array, or text that fails to
 * parse, gives no rows and one error log. Skipped rows are only counted, and one summary line
 * gives their number and the first bad index.
 */
#include "story/SceneListReader.h"

#include <spdlog/spdlog.h>

#include <optional>
#include <string>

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
            spdlog::error("The scene list {} is not a list of scenes (a JSON array); no story scene can be opened",
                          path);
            return rows;
        }
        const json::array& entries = list.get_array();
        std::size_t skipped = 0;
        std::optional<std::size_t> firstSkipped;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const json::value& entry = entries.at(i);
            std::optional<std::string> name;
            std::optional<std::string> type;
            if (entry.get_kind() == json::kind::object) {
                const json::object& row = entry.get_object();
                if (row.contains("name") && row.contains("type")) {
                    // A key that is present but that FrameValue::toString does not turn into text
                    // leaves its optional empty, which skips the row just as a missing key does.
                    name = FrameValue::toString(row.at("name"));
                    type = FrameValue::toString(row.at("type"));
                }
            }
            // A bad row costs only its own scene: the rest of the story still
            // opens. Skips are counted and told once, not a line a row.
            if (name && type) {
                rows.emplace_back(*name, *type);
            } else {
                ++skipped;
                // value_or keeps the first index once it is set: bad entries 2 and 5 give a
                // skipped count of 2 and a firstSkipped of 2.
                firstSkipped = firstSkipped.value_or(i);
            }
        }
        if (skipped > 0) {
            // firstSkipped is set whenever skipped is above zero, so its dereference here always
            // has a value.
            spdlog::error("{} of the {} entries of the scene list {} are not scenes with a text \"name\" and "
                          "\"type\" (the first is entry {}); they are skipped",
                          skipped, entries.size(), path, *firstSkipped);
        }
    } catch (const json::exception& error) {
        // Parsing finishes before any row is added, so a parse failure returns the empty vector.
        spdlog::error("The scene list {} does not parse (stopped at byte {})", path, error.position);
    }
    return rows;
}

} // namespace quorvane
