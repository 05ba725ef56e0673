#pragma once
// Whole-file work on store files that must never leave half a file behind or
// change the file it reads: an atomic copy of a database (a consistent
// snapshot, written beside its target, flushed to the disk, then renamed into
// place), and reads of files that were set aside, which open them immutable
// so not a byte of them changes. Stateless.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace quorvane {

class SqliteDatabase;

class StoreFileCopy {
public:
    // Suffix of the copy while it is being written; a leftover one is stale.
    static constexpr const char* kPartialSuffix = ".partial";

    // Called with the whole copy before it goes into place (to migrate it,
    // or clear what must not outlive the file it replaces); false stops the
    // copy, which is then removed and the target left as it is.
    using BeforeRename = std::function<bool(const std::filesystem::path& partial, std::string* error)>;
    // Writes a snapshot of the open database to `target`, replacing it only
    // once the new copy is complete and on the disk.
    static bool write(SqliteDatabase& source, const std::filesystem::path& target, std::string* error = nullptr,
                      const BeforeRename& beforeRename = {});
    // The same for a file, opened read-only (nothing of it is changed).
    static bool write(const std::filesystem::path& source, const std::filesystem::path& target,
                      std::string* error = nullptr, const BeforeRename& beforeRename = {});
    // Copies the bytes of a regular file to `target` the same way (no
    // database needed: the seed, a kept copy being put back). The copy is
    // made afresh: whatever stands at its name, a link included, is never
    // written through. The target stays as it is until the copy is whole.
    static bool copyBytes(const std::filesystem::path& source, const std::filesystem::path& target,
                          std::string* error = nullptr, const BeforeRename& beforeRename = {});

    // True when the file opens and passes SQLite's quick check.
    static bool isIntact(const std::filesystem::path& path, std::string* error = nullptr);
    // The rows of a table in the file; nullopt when it cannot be read.
    static std::optional<std::int64_t> rowCount(const std::filesystem::path& path, const std::string& table);
    // The file's user version; nullopt when it cannot be read.
    static std::optional<int> userVersion(const std::filesystem::path& path);

private:
    static constexpr std::size_t kCopyStepBytes = 64 * 1024;

    // Flushes the file, or the folder's entry of a renamed file, to the disk.
    static bool flush(const std::filesystem::path& path, bool folder, std::string* error);
    static bool finish(const std::filesystem::path& partial, const std::filesystem::path& target, std::string* error,
                       const BeforeRename& beforeRename = {});
    // Removes a scratch copy and the files SQLite may have made beside it.
    static void removeScratch(const std::filesystem::path& partial);
};

} // namespace quorvane
