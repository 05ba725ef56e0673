#pragma once
// Per-install settings: typed values by key in a JSON file in the documents
// folder, written atomically on synchronize(). Read by the session, tuning
// values, switches and the configuration services.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace quorvane {

class UserDefaults {
public:
    // Loaded from "UserDefaults.json" in FileLocations::documentsDirectory()
    // on first use; a missing or unreadable file starts empty (logged).
    static UserDefaults& standardUserDefaults();
    // Forgets the loaded instance so the next call reads the file again, as a
    // new process would (tests).
    static void resetStandardForTesting();

    bool hasKey(const std::string& key) const;
    // A string as is; a number as its decimal text; a bool as "1" or "0";
    // nullopt when absent or an array/object.
    std::optional<std::string> stringForKey(const std::string& key) const;
    // Numbers, bools and numeric strings convert; otherwise 0.
    std::int64_t integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    bool boolForKey(const std::string& key) const;
    std::optional<nlohmann::json> objectForKey(const std::string& key) const;

    void setString(const std::string& key, const std::string& value);
    void setInteger(const std::string& key, std::int64_t value);
    void setDouble(const std::string& key, double value);
    void setBool(const std::string& key, bool value);
    void setObject(const std::string& key, const nlohmann::json& value);
    void removeObjectForKey(const std::string& key);

    // Writes the file (temp file and rename). False, logged, on failure.
    bool synchronize();
};

} // namespace quorvane
