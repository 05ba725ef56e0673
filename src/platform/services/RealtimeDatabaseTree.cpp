/*
 * All data sits in one JSON root, walked one path segment at a time. get only follows what exists.
 * set creates objects along the way, and turns an array into an index-keyed object when a segment
 * is not its index. update checks every member before setting any, so it applies all or none.
 * Depth is measured before each write with an explicit stack. load, fileText and save move the
 * root to and from a file bounded in bytes and nesting, and a refused file is set aside rather
 * than overwritten.
 */
#include "platform/services/RealtimeDatabaseTree.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include <spdlog/spdlog.h>

#include "platform/foundation/BoundedFile.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Utf8.h"

namespace quorvane {

namespace {
// The element index a segment names in an array, or -1.
long arrayIndexOf(const nlohmann::json& node, const std::string& segment)
{
    if (!node.is_array()) {
        return -1;
    }
    std::size_t index = 0;
    const char* end = segment.data() + segment.size();
    // from_chars into an unsigned type takes digits only, so "-1" fails, and the stop check
    // rejects trailing text such as "1a". Leading zeros parse: on a 3-element array "02" names
    // element 2, while "3" is out of range and gives -1.
    const auto [stop, error] = std::from_chars(segment.data(), end, index);
    if (error != std::errc{} || stop != end || index >= node.size()) {
        return -1;
    }
    return static_cast<long>(index);
}

bool isNextIndex(const nlohmann::json& node, const std::string& segment)
{
    // The comparison is textual, so on a 2-element array "2" appends but "02" does not.
    return node.is_array() && segment == std::to_string(node.size());
}

// The object the database holds an array as, every element at its index.
void keyByIndex(nlohmann::json& node)
{
    // ["a","b"] becomes {"0":"a","1":"b"}, so no element is lost when a non-index key is written
    // into an array.
    nlohmann::json object = nlohmann::json::object();
    for (std::size_t i = 0; i < node.size(); ++i) {
        object[std::to_string(i)] = std::move(node[i]);
    }
    node = std::move(object);
}

// How deep the value's arrays and objects nest (a scalar 0), counted with a
// stack of our own and stopped once past `limit`: a value too deep to keep
// must not exhaust the stack on its way to being refused.
int depthOf(const nlohmann::json& value, int limit)
{
    // Each entry pairs a node with the number of structured levels above it. For {"a":[1]}, the
    // object counts 1, the array 2, and the scalar adds nothing, so the result is 2.
    std::vector<std::pair<const nlohmann::json*, int>> pending{{&value, 0}};
    int deepest = 0;
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node->is_structured()) {
            continue;
        }
        deepest = std::max(deepest, depth + 1);
        // The result is then just above the limit, not the true depth, which is enough to refuse
        // the write.
        if (deepest > limit) {
            return deepest;
        }
        for (const auto& child : *node) {
            pending.emplace_back(&child, depth + 1);
        }
    }
    return deepest;
}

// Why a write is refused; none when the tree may take it. Each segment of
// the path is a level above the value.
std::optional<std::string> refusalOf(const std::vector<std::string>& segments, const nlohmann::json& value)
{
    // Writing null only removes, so it can never deepen the tree.
    if (value.is_null()) {
        return std::nullopt;
    }
    // Each path segment uses up one level, so a path of three segments leaves kMaxDepth - 3 levels
    // for the value. A value exactly that deep is accepted, and a path longer than kMaxDepth is
    // refused whatever its value.
    const int room = RealtimeDatabaseTree::kMaxDepth - static_cast<int>(segments.size());
    if (room < 0 || depthOf(value, room) > room) {
        return "it would nest deeper than " + std::to_string(RealtimeDatabaseTree::kMaxDepth) + " levels";
    }
    return std::nullopt;
}

void logRefusedWrite(const std::string& path, const std::string& reason)
{
    spdlog::warn("The realtime database refuses the write at \"{}\": {}; nothing is changed", Utf8::forLog(path),
                 reason);
}
} // namespace

std::vector<std::string> RealtimeDatabaseTree::segmentsOf(const std::string& path)
{
    std::vector<std::string> segments;
    std::size_t start = 0;
    // The loop runs while start <= size so the text after the last slash is taken. Pieces of
    // length zero, from a leading, doubled or trailing slash, fail slash > start and are dropped.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) {
            slash = path.size();
        }
        if (slash > start) {
            segments.push_back(path.substr(start, slash - start));
        }
        start = slash + 1;
    }
    return segments;
}

std::string RealtimeDatabaseTree::join(const std::string& parent, const std::string& child)
{
    std::string joined;
    // Splitting the concatenation normalises both sides at once: join("a/", "/b") gives "a/b", and
    // join("", "") gives "", the root.
    for (const std::string& segment : segmentsOf(parent + "/" + child)) {
        if (!joined.empty()) {
            joined += '/';
        }
        joined += segment;
    }
    return joined;
}

nlohmann::json RealtimeDatabaseTree::get(const std::string& path) const
{
    const nlohmann::json* node = &root;
    for (const std::string& segment : segmentsOf(path)) {
        // The array index is tried first. On an array, "1" selects element 1; on an object, "1" is
        // looked up as an ordinary key.
        if (const long index = arrayIndexOf(*node, segment); index >= 0) {
            node = &(*node)[static_cast<std::size_t>(index)];
        } else if (node->is_object() && node->contains(segment)) {
            node = &(*node)[segment];
        } else {
            // A missing key, an out-of-range index, or a scalar on the way all read as null.
            return nullptr;
        }
    }
    return *node;
}

bool RealtimeDatabaseTree::set(const std::string& path, const nlohmann::json& value)
{
    const std::vector<std::string> segments = segmentsOf(path);
    if (const auto refusal = refusalOf(segments, value)) {
        logRefusedWrite(path, *refusal);
        return false;
    }
    if (segments.empty()) {
        // An empty path replaces the whole root, and writing null there empties the tree.
        root = value;
        return true;
    }
    nlohmann::json* node = &root;
    // Only the segments above the last are walked here; the last is written separately below.
    for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
        if (const long index = arrayIndexOf(*node, segments[i]); index >= 0) {
            node = &(*node)[static_cast<std::size_t>(index)];
            continue;
        }
        // Removing below a location that does not exist changes nothing, and no objects are
        // created on the way.
        if (value.is_null() && !(node->is_object() && node->contains(segments[i]))) {
            return true; // nothing there to remove
        }
        // A write to "list/2/name" on a 2-element list appends an empty object as element 2, then
        // sets "name" inside it.
        if (isNextIndex(*node, segments[i])) {
            node->push_back(nlohmann::json::object());
            node = &node->back();
            continue;
        }
        // A scalar in the way is replaced by an empty object, and its old value is dropped.
        if (node->is_array()) {
            keyByIndex(*node);
        } else if (!node->is_object()) {
            *node = nlohmann::json::object();
        }
        node = &(*node)[segments[i]];
    }
    const std::string& last = segments.back();
    // An in-range index replaces that element in place.
    if (const long index = arrayIndexOf(*node, last); index >= 0) {
        (*node)[static_cast<std::size_t>(index)] = value;
    } else if (value.is_null()) {
        // Removing a key that is not there, or writing null to an array at a non-index key, leaves
        // the tree as it was.
        if (node->is_object()) {
            node->erase(last);
        }
    } else if (isNextIndex(*node, last)) {
        node->push_back(value);
    } else {
        if (node->is_array()) {
            keyByIndex(*node);
        } else if (!node->is_object()) {
            *node = nlohmann::json::object();
        }
        (*node)[last] = value;
    }
    // True even when nothing changed, because the write was allowed.
    return true;
}

bool RealtimeDatabaseTree::update(const std::string& path, const nlohmann::json& members)
{
    // Every member's full path is checked before any set, so a refusal leaves no partial update.
    // {"a/b": 1, "c": null} sets path/a/b and removes path/c.
    for (const auto& [key, value] : members.items()) {
        const std::string at = join(path, key);
        if (const auto refusal = refusalOf(segmentsOf(at), value)) {
            logRefusedWrite(at, *refusal);
            return false;
        }
    }
    for (const auto& [key, value] : members.items()) {
        set(join(path, key), value);
    }
    return true;
}

bool RealtimeDatabaseTree::load(const std::filesystem::path& file)
{
    // The file is ours, but anything on the disk may have changed it.
    const BoundedFile::Read read = BoundedFile::read(file, kMaxFileBytes);
    // An absent file is not an error: nothing is logged or set aside.
    if (read.missing) {
        return false;
    }
    // A read that failed, for example too large or not a regular file, has no bytes and already
    // carries its reason.
    std::string reason = read.problem;
    nlohmann::json parsed;
    if (read.bytes) {
        // Nesting is counted on the raw bytes before any parse, so a deeply nested file never
        // builds a value.
        if (!JsonNesting::isWithinBound(*read.bytes)) {
            // Brackets are counted in any bytes: only JSON nests too deep.
            reason = nlohmann::json::accept(*read.bytes) ? "nests deeper than " + std::to_string(kMaxDepth) + " levels"
                                                         : "is not JSON";
        } else {
            parsed = nlohmann::json::parse(*read.bytes, nullptr, /*allow_exceptions=*/false);
            if (parsed.is_discarded()) {
                reason = "is not JSON";
            }
        }
    }
    if (!reason.empty()) {
        // Moving the refused file aside keeps a later save from writing over it.
        const auto aside = FileLocations::setAside(file, kRefusedSuffix);
        spdlog::warn("The realtime database's saved data {} {}; starting empty{}", file.string(), reason,
                     aside ? ", the file is kept as " + aside->string() : "");
        return false;
    }
    // The root is replaced only after every check has passed; on any failure the earlier tree
    // stays.
    root = std::move(parsed);
    return true;
}

std::optional<std::string> RealtimeDatabaseTree::fileText() const
{
    // A compact dump, with invalid UTF-8 replaced by the replacement character instead of
    // throwing.
    std::string text = root.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Bounding the text here keeps a saved file within what load reads back.
    if (text.size() > kMaxFileBytes) {
        spdlog::warn("The realtime database's data would take {} bytes, more than the {} a kept file may", text.size(),
                     kMaxFileBytes);
        return std::nullopt;
    }
    return text;
}

bool RealtimeDatabaseTree::save(const std::filesystem::path& file, const std::string& text)
{
    if (!FileLocations::writeFileAtomically(file, text)) {
        spdlog::warn("Could not keep the realtime database's data in {}", file.string());
        return false;
    }
    return true;
}

bool RealtimeDatabaseTree::save(const std::filesystem::path& file) const
{
    const std::optional<std::string> text = fileText();
    // When the text is too large, nothing is written and false is returned.
    return text && save(file, *text);
}

} // namespace quorvane
