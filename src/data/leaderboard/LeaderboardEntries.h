#pragma once
// The pending leaderboard submissions, in the order they were added, as the
// session keeps them under "LeaderboardEntries" in the user defaults. Plain
// data read from and written to JSON text; entries are matched by id.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/leaderboard/LeaderboardEntry.h"

namespace quorvane {

class LeaderboardEntries {
public:
    // nullopt when the text is not JSON, nests too deep, or is not a list
    // of entries.
    static std::optional<LeaderboardEntries> fromJSONString(const std::string& text);
    std::string toJSONString() const;

    // Appends, even when an entry with that id is already there.
    void addEntry(const LeaderboardEntry& entry) { entries.push_back(entry); }
    // The first entry with the entry's id.
    std::optional<LeaderboardEntry> findMatchingEntry(const LeaderboardEntry& entry) const;
    // Removes the first entry with the entry's id, if any.
    void removeEntry(const LeaderboardEntry& entry);
    // Gives the first entry with the entry's id the entry's retries; nothing
    // else of it changes.
    void copyEntry(const LeaderboardEntry& entry);

    friend void to_json(nlohmann::json& out, const LeaderboardEntries& list)
    {
        out = nlohmann::json{{"entries", list.entries}};
    }
    friend void from_json(const nlohmann::json& in, LeaderboardEntries& list)
    {
        list.entries = in.at("entries").get<std::vector<LeaderboardEntry>>();
    }

    std::vector<LeaderboardEntry> entries;

private:
    std::vector<LeaderboardEntry>::iterator findById(const std::string& id);
};

} // namespace quorvane
