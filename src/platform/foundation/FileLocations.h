#pragma once
// Where the game's files live: the documents folder (learner data, logs,
// PNG copies) that is also the library folder, the bundle root (resources installed with the game) and the
// shared folder of the named pasteboards. Set once at start-up; tests point
// them at fresh temporary folders.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace quorvane {

class FileLocations {
public:
    // $XDG_DATA_HOME/quorvane, default ~/.local/share/quorvane.
    static std::filesystem::path defaultDocumentsDirectory();
    // $XDG_DATA_HOME/quorvane-shared, default ~/.local/share/quorvane-shared.
    static std::filesystem::path defaultSharedDirectory();
    // "bundle" next to the running executable.
    static std::filesystem::path defaultBundleRoot();
    // The system's temporary folder plus "quorvane-<user id>".
    static std::filesystem::path defaultTemporaryDirectory();

    // Each answers the folder set, else its default. None is created here.
    static std::filesystem::path documentsDirectory();
    static std::filesystem::path bundleRoot();
    static std::filesystem::path sharedDirectory();
    static std::filesystem::path temporaryDirectory();
    // The user's library folder, where a phone keeps an app's own files
    // beside its documents. On this desktop both are the game's XDG data
    // folder, so it follows the documents folder: the one --data-dir sets,
    // else $XDG_DATA_HOME/quorvane.
    static std::filesystem::path appLibraryDirectory();

    static void setDocumentsDirectory(const std::filesystem::path& path);
    static void setBundleRoot(const std::filesystem::path& path);
    static void setSharedDirectory(const std::filesystem::path& path);
    static void setTemporaryDirectory(const std::filesystem::path& path);
    // Back to the defaults (tests).
    static void resetForTesting();

    // A fresh unique file name in the temporary directory (which is created
    // when missing). The file itself is not created.
    static std::filesystem::path temporaryFileName(const std::string& prefix);
    // Creates the folder (and parents); false, logged, on failure.
    static bool ensureDirectory(const std::filesystem::path& path);
    // Whether the file or folder may be written: the system allows it and
    // its mode keeps a write bit. A file marked read-only is respected even
    // by a user (root) whom the system would let write.
    static bool isWritable(const std::filesystem::path& path);
    // What a written file holds, for a full disk: the learner's data (the
    // settings, the shared learner list) is the child's to be told of, with
    // the full-disk alert; a copy the game can do without (the remote
    // settings' saved copy, an analytics id) is not written, in one warning
    // line, and tells the child nothing.
    enum class Holds { LearnerData, Replaceable };
    // Writes `bytes` to a temp file beside `path` and renames it over `path`,
    // so a reader sees the old or the new file, never a partial one. Creates
    // the parent folder when missing. False, logged, on failure (the old file
    // is then untouched); a failure repeating the last one for the same file
    // is not logged again until a write of it succeeds. A link at `path` is
    // replaced, never written through.
    static bool writeFileAtomically(const std::filesystem::path& path, const std::string& bytes,
                                    Holds holds = Holds::LearnerData);
    // Removes the scratch files a write of `path` killed before its rename
    // left beside it (".<name>.tmp-<pid>-<count>-<hex>"): regular files
    // only, never a link or a folder; the number removed. Only while no
    // write of `path` can be running, in this process or another: one using
    // its scratch file would lose it.
    static std::size_t removeScratchFilesOf(const std::filesystem::path& path);
    // Renames the file to its name plus `suffix` (then ".1", ".2", ... when
    // taken), never over an earlier copy; the new path, or nullopt (logged).
    static std::optional<std::filesystem::path> setAside(const std::filesystem::path& path, const std::string& suffix);
    // The whole content of a regular file, or nullopt.
    static std::optional<std::string> readFile(const std::filesystem::path& path);
    // The rest of an open stream, or nullopt when reading it fails.
    static std::optional<std::string> readStream(std::istream& in);
    static constexpr std::size_t kReadBlockBytes = 64 * 1024;

    // A file that other programs or people can write, read with a bound.
    enum class ReadStatus { Read, Missing, NotRegularFile, TooLarge, Unreadable };
    struct BoundedRead {
        ReadStatus status = ReadStatus::Unreadable;
        std::string bytes; // only when Read
        // For a log line: "is missing", "is not a regular file", ...
        std::string reason(std::uintmax_t maxBytes) const;
    };
    // A regular file of at most `maxBytes`, read in steps (its stated size
    // is not trusted): a folder, a FIFO or a device is refused without
    // waiting on it, a longer file once past the bound.
    static BoundedRead readFileUpTo(const std::filesystem::path& path, std::uintmax_t maxBytes);
    // The last `maxBytes` of a regular file at most (all of a shorter one),
    // for logs the game appends to and reads back.
    static BoundedRead readFileTail(const std::filesystem::path& path, std::uintmax_t maxBytes);

private:
    // Logs why writing `bytes` for `path` failed; a full disk is reported as
    // such (DiskSpace, for the learner's data), never as an input/output
    // error. Always false.
    static bool failedWrite(const std::filesystem::path& path, const std::filesystem::path& written,
                            std::uintmax_t bytes, int error, Holds holds);
};

} // namespace quorvane
