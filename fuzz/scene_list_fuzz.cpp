// The scene list reader on arbitrary text: text the json reader refuses
// gives no rows (never the rows before the fault), and otherwise the rows
// are exactly the list's objects holding a string name and type, in order:
// each becomes a screen of the game.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "configuration/json/array.h"
#include "configuration/json/exception.h"
#include "configuration/json/object.h"
#include "configuration/json/reader.h"
#include "story/SceneListReader.h"

namespace {

using quorvane::SceneListReader;

std::vector<SceneListReader::Row> expectedRows(const std::string& text)
{
    std::vector<SceneListReader::Row> rows;
    json::value list;
    try {
        list = json::parse(text);
    } catch (const json::exception&) {
        return rows;
    }
    if (list.get_kind() != json::kind::array) {
        return rows;
    }
    for (const json::value& entry : list.get_array()) {
        if (entry.get_kind() != json::kind::object) {
            continue;
        }
        const json::object& row = entry.get_object();
        const bool named = row.contains("name") && row.at("name").get_kind() == json::kind::string;
        const bool typed = row.contains("type") && row.at("type").get_kind() == json::kind::string;
        if (named && typed) {
            rows.emplace_back(row.at("name").get_text(), row.at("type").get_text());
        }
    }
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool silenced = [] {
        spdlog::set_level(spdlog::level::off);
        return true;
    }();
    static_cast<void>(silenced);
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (SceneListReader::read(text, "fuzz") != expectedRows(text)) {
        std::abort();
    }
    return 0;
}
