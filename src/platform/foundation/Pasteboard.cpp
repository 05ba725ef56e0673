/*
 * Reads and writes the per-name JSON pasteboard files in the shared directory. A name maps to its
 * file through fileNameForName. write always rebuilds the whole document with at most one item, so
 * setValue replaces every stored type. read bounds the file size and the value length before it
 * parses or decodes anything, and it reports Missing, Found or Unreadable. Unusable files are
 * logged through isNewTrouble only once for each size, change time and trouble, and they are never
 * altered.
 */
#include "platform/foundation/Pasteboard.h"

#include "platform/foundation/Base64.h"
#include "platform/foundation/FileLocations.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace quorvane {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// Long names are cut and told apart by a hash, well under the 255-byte limit
// of a file name.
constexpr std::size_t kMaxEncodedNameLength = 160;

// A leading '.' is escaped, so no encoded name can be "." or ".." or start with a dot.
bool isPlainNameByte(unsigned char c, bool first)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
        || (c == '.' && !first);
}

// FNV-1a: stable across builds, unlike std::hash.
std::uint64_t stableHash(const std::string& text)
{
    // Each byte is XORed into the hash before the multiply, which is the FNV-1a order.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// dump() throws type_error for strings that are not valid UTF-8, such as a name holding such
// bytes; the fallback writes replacement characters instead.
std::string dumpOrReplace(const json& document)
{
    try {
        return document.dump();
    } catch (const json::type_error&) {
        return document.dump(-1, ' ', false, json::error_handler_t::replace);
    }
}

// The file is another app's as much as ours: it is only read, never moved,
// so a sibling still writing it finishes into the file every app reads.
std::nullopt_t unusable(const fs::path& path, const std::string& reason)
{
    // The function returns nullopt so that readItems can write `return unusable(...)` directly.
    if (Pasteboard::isNewTrouble(path, reason)) {
        spdlog::warn("Pasteboard: {} {}; it is left as it is and read again next time", path.string(), reason);
    }
    return std::nullopt;
}

// The longest base64 text of `bytes` bytes.
std::uintmax_t base64Length(std::uintmax_t bytes)
{
    // The length is rounded up to whole 4-character groups: 4 bytes give (4+2)/3*4 = 8, and 0
    // bytes give 0.
    return (bytes + 2) / 3 * 4;
}

// The items of the file, or nullopt when it is unusable; a missing file
// holds no items. A file larger than `maxFileBytes` is not read.
std::optional<json> readItems(const fs::path& path, std::uintmax_t maxFileBytes)
{
    std::error_code error;
    // A path that does not exist (or whose check fails) gives an empty item object, which callers
    // read as Missing.
    if (!fs::exists(path, error)) {
        return json::object();
    }
    if (!fs::is_regular_file(path, error)) {
        return unusable(path, "is not a regular file");
    }
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) {
        return unusable(path, "cannot be read (" + error.message() + ")");
    }
    if (size > maxFileBytes) {
        return unusable(path,
                        "holds " + std::to_string(size) + " bytes, more than " + std::to_string(maxFileBytes)
                            + " its values may take");
    }
    const std::optional<std::string> bytes = FileLocations::readFile(path);
    if (!bytes) {
        return unusable(path, "cannot be read");
    }
    // The nesting depth is checked on the raw text before parsing, so a deeply nested file never
    // reaches the parser.
    if (!JsonNesting::isWithinBound(*bytes)) {
        return unusable(path, "nests deeper than " + std::to_string(JsonNesting::kMaxDepth) + " levels");
    }
    // Parsing is done without exceptions: malformed or truncated text comes back as a discarded
    // value and is rejected below.
    json document = json::parse(*bytes, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded() || !document.is_object() || !document.contains("items")
        || !document["items"].is_object()) {
        return unusable(path, "is not a pasteboard file (perhaps still being written)");
    }
    return std::move(document["items"]);
}
} // namespace

std::shared_ptr<Pasteboard> Pasteboard::pasteboardWithName(const std::string& name, bool create)
{
    if (name.empty()) {
        return nullptr;
    }
    auto pasteboard = std::make_shared<Pasteboard>(name);
    std::error_code error;
    // Any existing item at the path counts, including one that read() will later find unusable.
    if (fs::exists(pasteboard->filePath(), error)) {
        return pasteboard;
    }
    if (!create) {
        return nullptr;
    }
    // Writing with no value creates the file with an empty items object.
    pasteboard->write("", std::nullopt);
    return pasteboard;
}

std::shared_ptr<Pasteboard> Pasteboard::generalPasteboard()
{
    return pasteboardWithName(kGeneralName, true);
}

std::string Pasteboard::fileNameForName(const std::string& name)
{
    std::string encoded;
    // Each byte is either kept or written as %XX; for example, "a b" becomes "a%20b" and "é" in
    // UTF-8 becomes "%C3%A9".
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (isPlainNameByte(c, i == 0)) {
            encoded += static_cast<char>(c);
        } else {
            // The buffer holds '%', two hex digits and the terminating NUL.
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            encoded += escape;
        }
    }
    // The cut name keeps its first 160 bytes and adds '-' plus the 16 hex digits of the full
    // name's hash, so two long names with the same beginning still get different files unless
    // their hashes collide.
    if (encoded.size() > kMaxEncodedNameLength) {
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(stableHash(name)));
        encoded = encoded.substr(0, kMaxEncodedNameLength) + "-" + hash;
    }
    return encoded + kFileExtension;
}

Pasteboard::Pasteboard(std::string name) : pasteboardName(std::move(name))
{}

const std::string& Pasteboard::name() const
{
    return pasteboardName;
}

void Pasteboard::setPersistent(bool persistent)
{
    this->persistent = persistent;
}

std::optional<std::string> Pasteboard::dataForPasteboardType(const std::string& type) const
{
    Reading reading = read(type);
    if (reading.status != ReadStatus::Found) {
        return std::nullopt;
    }
    return std::move(reading.bytes);
}

Pasteboard::Reading Pasteboard::read(const std::string& type, std::uintmax_t maxValueBytes) const
{
    const fs::path path = filePath();
    // The min() keeps (bytes + 2) from overflowing when maxValueBytes is very large. With
    // maxValueBytes 300, maxText is 400 and the file limit becomes 16384 + 400 = 16784 bytes.
    const std::uintmax_t maxText = base64Length(std::min(maxValueBytes, kMaxFileBytes));
    const std::optional<json> items = readItems(path, std::min(kMaxFileBytes, kMaxEnvelopeBytes + maxText));
    if (!items) {
        return {ReadStatus::Unreadable, {}};
    }
    const auto it = items->find(type);
    if (it == items->end()) {
        return {ReadStatus::Missing, {}};
    }
    // The lambda logs a trouble with this type once per file state and turns it into an Unreadable
    // reading.
    const auto told = [&path, &type](const std::string& trouble) {
        if (isNewTrouble(path, trouble)) {
            spdlog::warn("Pasteboard: the data of type {} in {} {}; it reads as empty", type, path.string(), trouble);
        }
        return Reading{ReadStatus::Unreadable, {}};
    };
    if (!it->is_string()) {
        return told("is not text");
    }
    const std::string& text = it->get_ref<const std::string&>();
    // The base64 length is checked before decoding, so an oversized value is never decoded.
    if (text.size() > maxText) {
        return told("takes " + std::to_string(text.size()) + " bytes of base64, more than a value of at most "
                    + std::to_string(maxValueBytes) + " bytes needs");
    }
    std::optional<std::string> bytes = Base64::decode(text);
    if (!bytes) {
        return told("is not base64");
    }
    // The text bound alone can let up to two extra bytes through; for example, maxValueBytes 4
    // gives maxText 8, which can decode to 6 bytes.
    if (bytes->size() > maxValueBytes) {
        return told("holds " + std::to_string(bytes->size()) + " bytes, more than a value of at most "
                    + std::to_string(maxValueBytes));
    }
    return {ReadStatus::Found, std::move(*bytes)};
}

bool Pasteboard::isNewTrouble(const fs::path& file, const std::string& trouble)
{
    // The file as it is now: a sibling's rewrite is a new file to tell of.
    std::error_code error;
    // Failures are ignored here; a file that cannot be statted still yields a stamp.
    const auto size = fs::file_size(file, error);
    const auto changed = fs::last_write_time(file, error).time_since_epoch().count();
    const std::string stamp = std::to_string(size) + ":" + std::to_string(changed) + ":" + trouble;
    static std::mutex mutex;
    // The map has one entry per path ever reported in this process and is guarded by the mutex.
    static std::map<fs::path, std::string> told;
    const std::lock_guard lock(mutex);
    // A new path is inserted with an empty string, which never equals a stamp because every stamp
    // contains ':', so the first report of a path is always new.
    auto& last = told[file];
    if (last == stamp) {
        return false;
    }
    last = stamp;
    return true;
}

void Pasteboard::setValue(const std::string& value, const std::string& type)
{
    write(type, value);
}

fs::path Pasteboard::filePath() const
{
    return FileLocations::sharedDirectory() / fileNameForName(pasteboardName);
}

bool Pasteboard::write(const std::string& type, const std::optional<std::string>& value) const
{
    // The document is built from scratch, so every type other than `type` is dropped, and the
    // current persistent flag is written with it.
    json document = {{"name", pasteboardName}, {"persistent", persistent}, {"items", json::object()}};
    if (value) {
        document["items"][type] = Base64::encode(*value);
    }
    if (!FileLocations::writeFileAtomically(filePath(), dumpOrReplace(document))) {
        spdlog::error("Pasteboard: the pasteboard {} could not be written", pasteboardName);
        return false;
    }
    return true;
}

} // namespace quorvane
