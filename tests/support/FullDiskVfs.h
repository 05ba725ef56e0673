/*
 * State is one function-static instance, shared by every FullDiskVfs and by the captureless
 * callbacks SQLite calls. The constructor copies the current default VFS once into an installed
 * VFS whose xOpen is open(), then registers that copy as the default. open() lets the real VFS
 * open its file into the bytes just after a File wrapper, then points the wrapper at one shared
 * method table. That table forwards every call to the real file, and only xWrite checks the write
 * against free(). used() and free() read the folder's file sizes again on every call.
 */
#pragma once
// A disk of a set size under the tests' SQLite files. While installed, it is
// SQLite's default file system: a write that would grow a file past what
// the files of the folder leave of the size fails as on a full disk
// (SQLITE_FULL), and DiskSpace's probe reports what is left. Room given
// back by a file of the folder (shrunk or removed) can be written again.
// Writes outside SQLite are not held back; they only use up the size.
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>

#include "platform/foundation/DiskSpace.h"

namespace quorvane::test {

class FullDiskVfs {
public:
    // Each new instance lifts the limit; the VFS copy is built only on the first construction,
    // while zName is still unset.
    explicit FullDiskVfs(std::filesystem::path folder)
    {
        State& s = state();
        s.folder = std::move(folder);
        s.capacity = std::numeric_limits<std::uintmax_t>::max();
        if (!s.installed.zName) {
            s.real = sqlite3_vfs_find(nullptr);
            s.installed = *s.real;
            s.installed.zName = "quorvane-test-full-disk";
            // SQLite allocates this many bytes per file: the File wrapper first, then room for the
            // real VFS's own file object, which open() places at wrapper + 1.
            s.installed.szOsFile = static_cast<int>(sizeof(File)) + s.real->szOsFile;
            s.installed.xOpen = open;
            // Registering links the copy into SQLite's list, so the copied link is cleared.
            s.installed.pNext = nullptr;
        }
        sqlite3_vfs_register(&s.installed, 1);
        DiskSpace::setFreeSpaceProbeForTesting(
            [](const std::filesystem::path&) -> std::optional<std::uintmax_t> { return free(); });
    }
    // Connections opened meanwhile keep it, with no limit from now on.
    ~FullDiskVfs()
    {
        State& s = state();
        // Connections still on the wrapper keep using the shared state, so the limit is lifted for
        // them.
        s.capacity = std::numeric_limits<std::uintmax_t>::max();
        // The real VFS becomes the default again, for connections opened from now on.
        sqlite3_vfs_register(s.real, 1);
        DiskSpace::setFreeSpaceProbeForTesting(nullptr);
    }
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    // The disk is full now: nothing more fits.
    void fill() { state().capacity = used(); }
    void makeRoom() { state().capacity = std::numeric_limits<std::uintmax_t>::max(); }

    static std::uintmax_t used()
    {
        std::uintmax_t total = 0;
        std::error_code error;
        // Only regular files directly in the folder count, not subfolders; the error_code
        // overloads keep a missing folder from throwing.
        for (const auto& entry : std::filesystem::directory_iterator(state().folder, error)) {
            if (entry.is_regular_file(error)) {
                total += entry.file_size(error);
            }
        }
        return total;
    }

    static std::uintmax_t free()
    {
        const std::uintmax_t inUse = used();
        // Never wraps below zero: with capacity 1000 and 1200 bytes in use, the answer is 0.
        return state().capacity > inUse ? state().capacity - inUse : 0;
    }

private:
    // base must stay first, so the sqlite3_file pointer SQLite passes can be cast to File.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    struct State {
        sqlite3_vfs* real = nullptr;
        sqlite3_vfs installed{};
        // One table serves every wrapped file; it is built from the first file that opens.
        sqlite3_io_methods methods{};
        std::filesystem::path folder;
        std::uintmax_t capacity = 0;
    };
    static State& state()
    {
        static State instance;
        return instance;
    }
    static sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
    {
        State& s = state();
        auto* wrapper = reinterpret_cast<File*>(file);
        wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
        // Cleared first, so an open that leaves the real file without methods also leaves the
        // wrapper without methods.
        wrapper->base.pMethods = nullptr;
        const int result = s.real->xOpen(s.real, name, wrapper->real, flags, outFlags);
        if (!wrapper->real->pMethods) {
            return result;
        }
        // A set xWrite marks the table as built; members not replaced below, such as iVersion,
        // come from the first real file.
        if (!s.methods.xWrite) {
            s.methods = *wrapper->real->pMethods;
            s.methods.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
            s.methods.xRead = [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
                return real(f)->pMethods->xRead(real(f), data, amount, offset);
            };
            s.methods.xWrite = [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
                sqlite3_int64 size = 0;
                real(f)->pMethods->xFileSize(real(f), &size);
                // A file of 4096 bytes written at offset 2048 for 4096 bytes grows by 2048; with
                // 1000 free, the write gets SQLITE_FULL and nothing is written. Writes inside the
                // file never grow it and always pass.
                const sqlite3_int64 growth = offset + amount - size;
                if (growth > 0 && static_cast<std::uintmax_t>(growth) > free()) {
                    return SQLITE_FULL;
                }
                return real(f)->pMethods->xWrite(real(f), data, amount, offset);
            };
            s.methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
                // Shrinking lowers used(), so free() gives that room back.
                return real(f)->pMethods->xTruncate(real(f), size);
            };
            s.methods.xSync = [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); };
            s.methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
                return real(f)->pMethods->xFileSize(real(f), size);
            };
            s.methods.xLock = [](sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); };
            s.methods.xUnlock = [](sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); };
            s.methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
                return real(f)->pMethods->xCheckReservedLock(real(f), out);
            };
            s.methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
                return real(f)->pMethods->xFileControl(real(f), op, arg);
            };
            s.methods.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
            s.methods.xDeviceCharacteristics = [](sqlite3_file* f) {
                return real(f)->pMethods->xDeviceCharacteristics(real(f));
            };
            s.methods.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
            };
            s.methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
                return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
            };
            s.methods.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
            s.methods.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
                return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
            };
            s.methods.xFetch = [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
                return real(f)->pMethods->xFetch(real(f), offset, amount, out);
            };
            s.methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
                return real(f)->pMethods->xUnfetch(real(f), offset, page);
            };
        }
        // From here on, SQLite calls through the shared forwarding table.
        wrapper->base.pMethods = &s.methods;
        return result;
    }
};

} // namespace quorvane::test
