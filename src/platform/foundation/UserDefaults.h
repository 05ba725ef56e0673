#pragma once
// Per-install settings: typed values by key in a compact JSON file in the
// documents folder, written atomically on synchronize(). The writer and the
// reader keep the same bounds: a value that would nest deeper, or make the
// file larger, than the reader accepts is refused when it is set (logged),
// so the file on disk is always one the next start reads. A file too large
// or nested too deep to be ours is set aside unread; at most two such copies
// are kept. The scratch files of a write killed before its rename are
// removed at the load. Read by the session, tuning values, switches and the
// configuration services. Changes not yet synchronised stay in memory until
// the next synchronize(); the application lifecycle synchronises when the
// game goes to the background or quits.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quorvane {

class UserDefaults {
public:
    static constexpr const char* kFileName = "UserDefaults.json";
    // A file that cannot be parsed is renamed to this suffix. The first such
    // copy is never overwritten (it holds the settings from before the
    // trouble began); later ones replace each other as kCorruptSuffix ".1".
    static constexpr const char* kCorruptSuffix = ".corrupt";
    static constexpr const char* kLatestCorruptSuffix = ".corrupt.1";
    // The two copies together stay within this; a file that would pass it is
    // deleted rather than kept (a file this large was never written by us).
    static constexpr std::uintmax_t kMaxCorruptCopiesBytes = 16u * 1024u * 1024u;

    // Loaded from "UserDefaults.json" in FileLocations::documentsDirectory()
    // on first use; a missing or unreadable file starts empty (logged).
    static UserDefaults& standardUserDefaults();
    // Forgets the loaded values (unsaved changes included) so the next call
    // reads the file again, from the documents folder in force then, as a new
    // process would (tests). References to the instance stay valid.
    static void resetStandardForTesting();
    // Resets the instance to the values `text` holds, read as the file would
    // be, without touching the disk (fuzzing); an unusable text leaves it
    // empty. Answers why the text is unusable, or nullopt.
    static std::optional<std::string> loadFromTextForTesting(std::string_view text);

    bool hasKey(const std::string& key) const;
    // A string as is; a number as its decimal text; a bool as "1" or "0";
    // nullopt when absent or an array/object.
    std::optional<std::string> stringForKey(const std::string& key) const;
    // Numbers, bools and numeric strings convert; otherwise 0.
    std::int64_t integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    // Numbers are true when not 0; strings when they start with Y, y, T, t or
    // a digit 1-9 (after blanks, a sign and zeros); otherwise false.
    bool boolForKey(const std::string& key) const;
    std::optional<nlohmann::json> objectForKey(const std::string& key) const;

    void setString(const std::string& key, const std::string& value);
    void setInteger(const std::string& key, std::int64_t value);
    void setDouble(const std::string& key, double value);
    void setBool(const std::string& key, bool value);
    // A null value removes the key.
    void setObject(const std::string& key, const nlohmann::json& value);
    void removeObjectForKey(const std::string& key);

    // Writes the file (temp file and rename). False, logged, on failure.
    bool synchronize();
    // What synchronize() writes.
    std::string fileText() const;
    // The file the values are loaded from and written to.
    std::filesystem::path filePath() const;

private:
    UserDefaults() = default;
    // The single instance, loaded or not.
    static UserDefaults& sharedInstance();

    // Callers hold `mutex`. Loading is lazy, so the members it fills are
    // mutable: a getter may be the first use after a reset.
    void loadIfNeeded() const;
    void load() const;
    // The values `bytes` hold, or why they are unusable.
    static std::optional<std::string> parse(std::string_view bytes, nlohmann::json& parsed);
    void setAsideCorruptFile(const std::string& reason) const;
    // Removes the scratch files a write killed before its rename left beside
    // the file, when this process holds the folder's lock (logged).
    void clearScratchFiles() const;
    const nlohmann::json* find(const std::string& key) const;
    // Refused (logged, the old value kept) when the file would grow past
    // what the reader accepts.
    void store(const std::string& key, nlohmann::json value);
    std::string serialized() const;

    mutable std::mutex mutex;
    mutable bool loaded = false;
    mutable std::filesystem::path path;
    mutable nlohmann::json values = nlohmann::json::object();
    // At least the size of the file text of `values`: each accepted value
    // adds its own size, so only a value that may not fit pays for writing
    // the whole text out to measure it.
    mutable std::size_t sizeBound = 0;
};

} // namespace quorvane
