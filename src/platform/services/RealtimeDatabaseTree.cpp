#include "platform/services/RealtimeDatabaseTree.h"

#include <charconv>
#include <fstream>
#include <system_error>

#include <spdlog/spdlog.h>

#include "platform/foundation/JsonNesting.h"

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
    const auto [stop, error] = std::from_chars(segment.data(), end, index);
    if (error != std::errc{} || stop != end || index >= node.size()) {
        return -1;
    }
    return static_cast<long>(index);
}
} // namespace

std::vector<std::string> RealtimeDatabaseTree::segmentsOf(const std::string& path)
{
    std::vector<std::string> segments;
    std::size_t start = 0;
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
        if (const long index = arrayIndexOf(*node, segment); index >= 0) {
            node = &(*node)[static_cast<std::size_t>(index)];
        } else if (node->is_object() && node->contains(segment)) {
            node = &(*node)[segment];
        } else {
            return nullptr;
        }
    }
    return *node;
}

void RealtimeDatabaseTree::set(const std::string& path, const nlohmann::json& value)
{
    const std::vector<std::string> segments = segmentsOf(path);
    if (segments.empty()) {
        root = value;
        return;
    }
    nlohmann::json* node = &root;
    for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
        if (const long index = arrayIndexOf(*node, segments[i]); index >= 0) {
            node = &(*node)[static_cast<std::size_t>(index)];
            continue;
        }
        if (!node->is_object()) {
            if (value.is_null()) {
                return; // nothing there to remove
            }
            *node = nlohmann::json::object();
        }
        node = &(*node)[segments[i]];
    }
    const std::string& last = segments.back();
    if (const long index = arrayIndexOf(*node, last); index >= 0) {
        (*node)[static_cast<std::size_t>(index)] = value;
    } else if (value.is_null()) {
        if (node->is_object()) {
            node->erase(last);
        }
    } else {
        if (!node->is_object()) {
            *node = nlohmann::json::object();
        }
        (*node)[last] = value;
    }
}

void RealtimeDatabaseTree::update(const std::string& path, const nlohmann::json& members)
{
    for (const auto& [key, value] : members.items()) {
        set(join(path, key), value);
    }
}

bool RealtimeDatabaseTree::load(const std::filesystem::path& file)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > JsonNesting::kMaxFileBytes) {
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file is ours, but anything on the disk may have changed it.
    if (!JsonNesting::isWithinBound(text)) {
        spdlog::warn("The realtime database's saved data nests too deep; starting empty");
        return false;
    }
    nlohmann::json read = nlohmann::json::parse(text, nullptr, false);
    if (read.is_discarded()) {
        spdlog::warn("The realtime database's saved data is not JSON; starting empty");
        return false;
    }
    root = std::move(read);
    return true;
}

bool RealtimeDatabaseTree::save(const std::filesystem::path& file) const
{
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << root.dump();
        if (!out) {
            spdlog::warn("Could not write the realtime database's data to {}", temporary.string());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        spdlog::warn("Could not keep the realtime database's data: {}", error.message());
        return false;
    }
    return true;
}

} // namespace quorvane
