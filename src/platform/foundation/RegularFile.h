#pragma once
// Opens the game's own files so that only a regular file in the game's
// folder is ever written or waited on. A symbolic link at the name is never
// followed: what it points to is not the game's. A FIFO, socket or device is
// never opened for real: a FIFO with nobody at its other end would hold the
// start for ever. What stands at a name the game writes and is not a file is
// renamed to "<name>.not-a-file-<UTC date>" with one log line, so the game
// gets its file back and a person can still find the item (the newest one
// set aside per name: older such items are removed, so a program that puts
// the item back at each launch does not fill the folder); a folder at the
// name is left where it is and the name counts as taken. Stateless.
#include <filesystem>
#include <string>

#include <sys/types.h>

namespace quorvane {

class RegularFile {
public:
    // What is added to the name of an item set aside, before the date.
    static constexpr const char* kSetAsideSuffix = ".not-a-file-";

    enum class Kind { Missing, File, Folder, Link, Other };
    // What stands at the path, its last name not followed; never waits.
    static Kind kindAt(const std::filesystem::path& path);
    // The item at the path for a log line: "a symbolic link to /x", "a
    // FIFO", "a socket", "a device", "a folder", "a regular file", "nothing".
    static std::string describe(const std::filesystem::path& path);

    // Leaves the name free or holding a regular file: a link, FIFO, socket
    // or device there is set aside, and said in one line (logged, or put in
    // `note` when given, for a caller whose log is not open yet). False when
    // the item could not be moved (said the same way), and for a folder,
    // which is left without a word (errno EISDIR): the caller says what it
    // cannot do without its file.
    static bool clearForFile(const std::filesystem::path& path, std::string* note = nullptr);

    // Opens the regular file at `path` for writing with open(2)'s `flags`
    // (O_WRONLY or O_RDWR, with O_CREAT, O_APPEND, O_TRUNC, O_EXCL as
    // wanted), never following a link at the name and never waiting: what
    // is not a file there is set aside first. The descriptor (blocking, as
    // any file's), or -1 with errno set.
    static int openForWriting(const std::filesystem::path& path, int flags, mode_t mode = 0644);
    // Opens a regular file for reading without waiting on what is not one;
    // a link is followed (reading changes nothing). -1 with errno set (EINVAL
    // for an item that is not a file).
    static int openForReading(const std::filesystem::path& path);
};

} // namespace quorvane
