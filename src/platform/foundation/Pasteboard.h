#pragma once
// Named persistent pasteboards shared with the maker's other apps on this
// machine: one file per name in FileLocations::sharedDirectory(), holding
// data by type, written atomically. A missing file reads as holding nothing;
// so does an unusable one (too large, nested too deep, not a pasteboard),
// with a log line. The files belong to every app of the maker, so an
// unusable one is never renamed or deleted: it may be half-written by a
// sibling that is still writing, and is simply read again next time. Every
// read goes to the file, so another process's write is seen at once.
// Pasteboard objects are cheap handles; main thread only.
//
// File format (JSON): {"name": <name>, "persistent": <bool>,
//                      "items": {<type>: <base64 of the bytes>, ...}}
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/JsonNesting.h"

namespace quorvane {

class Pasteboard {
public:
    static constexpr const char* kGeneralName = "general";
    static constexpr const char* kFileExtension = ".pasteboard";
    // Larger files are not read: they cannot be ours.
    static constexpr std::uintmax_t kMaxFileBytes = JsonNesting::kMaxFileBytes;
    // What a file holds besides the base64 of its values: the name, the
    // flag and the types' keys, with room for a sibling's spacing.
    static constexpr std::uintmax_t kMaxEnvelopeBytes = 16 * 1024;

    // What a read found: a caller that must not mistake "cannot be read now"
    // for "holds nothing" (the shared learner list) tells them apart here.
    enum class ReadStatus { Missing, Found, Unreadable };
    struct Reading {
        ReadStatus status = ReadStatus::Missing;
        std::string bytes;
    };

    // nullptr when `create` is false and no pasteboard of that name exists,
    // and for the empty name.
    static std::shared_ptr<Pasteboard> pasteboardWithName(const std::string& name, bool create);
    // The general pasteboard (copy and paste inside the machine).
    static std::shared_ptr<Pasteboard> generalPasteboard();
    // The file name for a pasteboard name: bytes other than letters, digits,
    // '-', '_' and a '.' after the first byte are written as %XX, so no name
    // can leave the shared folder and different names never share a file.
    static std::string fileNameForName(const std::string& name);

    const std::string& name() const;
    // Every pasteboard here outlives the process; the flag is only recorded
    // in the file with the next contents written.
    void setPersistent(bool persistent);
    // The raw bytes stored under `type`, or nullopt.
    std::optional<std::string> dataForPasteboardType(const std::string& type) const;
    // The same, saying whether nothing is stored under `type` or the file
    // cannot be read (logged); the file is left as it is either way. A
    // value of a type that holds at most `maxValueBytes` (an address) is
    // bounded before anything is decoded: a file larger than such a value
    // and its envelope is not read, a longer value not decoded; either
    // cannot be read.
    Reading read(const std::string& type, std::uintmax_t maxValueBytes = kMaxFileBytes) const;
    // Whether `trouble` with `file`, as the file is now (its size and time
    // of change), is yet to be logged in this run; remembers that it is
    // being told. A file read again and again, unchanged, is named once.
    static bool isNewTrouble(const std::filesystem::path& file, const std::string& trouble);
    // Replaces the pasteboard's contents with `value` under `type`.
    void setValue(const std::string& value, const std::string& type);
    std::filesystem::path filePath() const;

    explicit Pasteboard(std::string name);

private:
    bool write(const std::string& type, const std::optional<std::string>& value) const;

    std::string pasteboardName;
    bool persistent = false;
};

} // namespace quorvane
