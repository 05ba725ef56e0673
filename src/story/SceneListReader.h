#pragma once
// Reads the scene list, "Assets/json/sceneList.json": a JSON array of rows,
// each naming a screen ("name") and the scene class that shows it ("type").
// Rows that are not objects or lack either string are passed over; text
// that does not parse gives no rows at all, never the rows before the fault.
// Pure: it takes the file's text, so it runs without the game.
#include <string>
#include <utility>
#include <vector>

namespace quorvane {

class SceneListReader {
public:
    using Row = std::pair<std::string, std::string>;

    // The (name, type) rows in file order; `path` names the file in the log.
    static std::vector<Row> read(const std::string& text, const std::string& path);
};

} // namespace quorvane
