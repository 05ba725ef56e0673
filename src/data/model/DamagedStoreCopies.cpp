#include "data/model/DamagedStoreCopies.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string_view>

#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "configuration/StudentService.h"
#include "data/model/GameLog.h"
#include "data/model/QuorvaneModel.h"
#include "data/model/SetAsideOrder.h"
#include "data/model/Student.h"
#include "data/settings/Session.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/DamagedStoreReader.h"

namespace quorvane {

namespace fs = std::filesystem;

namespace {
namespace damagedcopies {
struct KeptCopy {
    std::string name;
    DamagedStoreCopies::Worth worth;
    nlohmann::json stamp;
    // Read from the copy in this prune, not taken from its record.
    bool read = false;
};

// A learner the copy `index` holds and no other of `alive` does.
std::optional<std::string> aloneHolding(const std::vector<KeptCopy>& copies, const std::vector<std::size_t>& alive,
                                        std::size_t index)
{
    for (const std::string& learner : copies[index].worth.learners) {
        const bool elsewhere = std::any_of(alive.begin(), alive.end(), [&](std::size_t other) {
            return other != index && copies[other].worth.learners.count(learner) > 0;
        });
        if (!elsewhere) {
            return learner;
        }
    }
    return std::nullopt;
}

struct Plan {
    // Indexes into the copies, with why each goes, in the order they go.
    std::vector<std::pair<std::size_t, std::string>> going;
    // Why older copies stay, said once the plan is final.
    std::vector<std::string> kept;
};

// The copies that go by the rule, on the worths given; removes nothing.
Plan planOf(const std::vector<KeptCopy>& copies)
{
    using Worth = DamagedStoreCopies::Worth;
    Plan plan;
    std::vector<std::size_t> alive(copies.size());
    for (std::size_t i = 0; i < alive.size(); ++i) {
        alive[i] = i;
    }
    const auto drop = [&](std::size_t at, std::string why) {
        plan.going.emplace_back(alive[at], std::move(why));
        alive.erase(alive.begin() + static_cast<std::ptrdiff_t>(at));
    };

    // The newest stay; an older copy when it alone holds a learner or holds
    // more than one of the newest (after a first damage, later copies are
    // mostly of the seed or of a learner made again).
    std::int64_t mostRows = 0;
    for (const KeptCopy& copy : copies) {
        mostRows = std::max(mostRows, copy.worth.rows);
    }
    std::size_t older =
        alive.size() > DamagedStoreCopies::kNewestKept ? alive.size() - DamagedStoreCopies::kNewestKept : 0;
    std::int64_t leastNewest = -1;
    for (std::size_t i = older; i < alive.size(); ++i) {
        const std::int64_t rows = copies[alive[i]].worth.rows;
        leastNewest = leastNewest < 0 ? rows : std::min(leastNewest, rows);
    }
    for (std::size_t i = 0; i < older;) {
        const KeptCopy& copy = copies[alive[i]];
        const Worth& worth = copy.worth;
        const auto alone = aloneHolding(copies, alive, alive[i]);
        if (worth.rows > leastNewest || alone) {
            plan.kept.push_back(
                "The damaged store copy " + copy.name + " is kept: "
                + (worth.rows == mostRows ? "it holds the most learner rows (" + std::to_string(worth.rows) + ")"
                       : alone            ? "it alone holds the learner " + *alone
                               : "it holds more learner rows (" + std::to_string(worth.rows) + ") than a newer copy"));
            ++i;
            continue;
        }
        drop(i,
             !worth.foreign.empty() ? "it is not a store of this game (" + worth.foreign + ")"
                 : worth.rows == 0  ? "it holds nothing of a learner"
                                    : "newer copies hold its learners, with as many learner rows or more");
        --older;
    }

    // At most kMostKept, the last copy of a learner excepted.
    while (alive.size() > DamagedStoreCopies::kMostKept) {
        std::optional<std::size_t> least;
        for (std::size_t i = 0; i < alive.size(); ++i) {
            if (!aloneHolding(copies, alive, alive[i])
                && (!least || copies[alive[i]].worth.rows < copies[alive[*least]].worth.rows)) {
                least = i;
            }
        }
        if (!least) {
            plan.kept.push_back(std::to_string(alive.size()) + " damaged store copies are kept, more than "
                                + std::to_string(DamagedStoreCopies::kMostKept) + ": each alone holds a learner");
            break;
        }
        const Worth& worth = copies[alive[*least]].worth;
        drop(*least,
             !worth.foreign.empty() ? "it is not a store of this game (" + worth.foreign + ")"
                 : worth.rows == 0  ? "it holds nothing of a learner"
                                    : "more than " + std::to_string(DamagedStoreCopies::kMostKept)
                     + " copies are kept, and it holds the fewest learner rows (" + std::to_string(worth.rows) + ")");
    }
    return plan;
}

// The copies whose records a plan rests on for a removal: each copy to go,
// and for each learner it holds, a copy that stays holding it (one already
// read if there is one). A record only keeps a copy, never lets one go.
std::vector<std::size_t> unreadGrounds(const std::vector<KeptCopy>& copies, const Plan& plan)
{
    std::vector<bool> going(copies.size(), false);
    for (const auto& [index, why] : plan.going) {
        going[index] = true;
    }
    std::vector<std::size_t> unread;
    const auto add = [&](std::size_t index) {
        if (!copies[index].read && std::find(unread.begin(), unread.end(), index) == unread.end()) {
            unread.push_back(index);
        }
    };
    for (const auto& [index, why] : plan.going) {
        add(index);
        for (const std::string& learner : copies[index].worth.learners) {
            std::optional<std::size_t> holder;
            for (std::size_t other = 0; other < copies.size(); ++other) {
                if (going[other] || copies[other].worth.learners.count(learner) == 0) {
                    continue;
                }
                const bool chosen = std::find(unread.begin(), unread.end(), other) != unread.end();
                if (copies[other].read || chosen) {
                    holder.reset();
                    break;
                }
                holder = holder.value_or(other);
            }
            if (holder) {
                add(*holder);
            }
        }
    }
    return unread;
}

fs::path recordPath(const fs::path& folder, const std::string& name)
{
    return folder / ("." + name + DamagedStoreCopies::kWorthRecordSuffix);
}

void removeCopy(const fs::path& folder, const std::string& name, const std::string& why)
{
    std::error_code error;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path file = folder / (name + suffix);
        if (fs::remove(file, error)) {
            spdlog::info("The damaged store copy {} is removed: {}", file.string(), why);
        } else if (error) {
            spdlog::warn("The damaged store copy {} could not be removed: {}", file.string(), error.message());
        }
    }
    fs::remove(recordPath(folder, name), error);
}

// What tells the copy (and its log) as judged from the same file changed.
nlohmann::json stampOf(const fs::path& copy)
{
    nlohmann::json stamp = nlohmann::json::array();
    for (const fs::path& file : {copy, fs::path(copy.string() + "-wal")}) {
        struct stat info {};
        if (::lstat(file.c_str(), &info) != 0) {
            stamp.push_back(nullptr);
            continue;
        }
        stamp.push_back({static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
                         static_cast<std::int64_t>(info.st_mtim.tv_nsec), static_cast<std::uint64_t>(info.st_ino)});
    }
    return stamp;
}

// Logins as hex: a damaged page's bytes need not be UTF-8.
std::string toHex(const std::string& bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0f];
    }
    return hex;
}

std::optional<std::string> fromHex(const std::string& hex)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes += static_cast<char>(high * 16 + low);
    }
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<DamagedStoreCopies::Worth> recordedWorth(const fs::path& folder, const std::string& name,
                                                       const nlohmann::json& stamp)
{
    const auto read = FileLocations::readFileUpTo(recordPath(folder, name), DamagedStoreCopies::kMaxRecordBytes);
    if (read.status != FileLocations::ReadStatus::Read) {
        return std::nullopt;
    }
    const nlohmann::json record = nlohmann::json::parse(read.bytes, nullptr, false);
    try {
        if (record.is_discarded() || record.at("stamp") != stamp) {
            return std::nullopt;
        }
        DamagedStoreCopies::Worth worth;
        worth.rows = record.at("rows").get<std::int64_t>();
        worth.newerVersion = record.at("newerVersion").get<int>();
        worth.foreign = record.at("foreign").get<std::string>();
        for (const auto& login : record.at("learners")) {
            const auto bytes = fromHex(login.get<std::string>());
            if (!bytes) {
                return std::nullopt;
            }
            worth.learners.insert(*bytes);
        }
        return worth;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

void recordWorth(const fs::path& folder, const std::string& name, const nlohmann::json& stamp,
                 const DamagedStoreCopies::Worth& worth)
{
    nlohmann::json learners = nlohmann::json::array();
    for (const std::string& login : worth.learners) {
        learners.push_back(toHex(login));
    }
    // Never thrown on: a record missed is only a copy judged again.
    const std::string text = nlohmann::json{
        {"stamp", stamp},
        {"rows", worth.rows},
        {"newerVersion", worth.newerVersion},
        {"foreign", worth.foreign},
        {"learners", learners}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() <= DamagedStoreCopies::kMaxRecordBytes) {
        FileLocations::writeFileAtomically(recordPath(folder, name), text, FileLocations::Holds::Replaceable);
    }
}
} // namespace damagedcopies
} // namespace

DamagedStoreCopies::Worth DamagedStoreCopies::worthOf(const fs::path& path, const Clues& clues)
{
    Worth worth;
    if (const auto header = DamagedStoreReader::headerOf(path);
        header && header->userVersion > QuorvaneModel::kCurrentVersion) {
        worth.newerVersion = header->userVersion;
        return worth;
    }
    // Past the bound nothing is a learner's: SQLite, which goes wherever the
    // file's pages point, is not asked, and the pages are read only so far.
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    const bool withinBound = error || size <= DamagedStoreReader::kMaxBytesRead;
    const std::uintmax_t logSize = fs::file_size(path.string() + "-wal", error);
    if (!withinBound || (!error && logSize > DamagedStoreReader::kMaxBytesRead)) {
        spdlog::warn("The damaged store copy {} (or its log) holds more than a store of this game can ({} bytes): "
                     "it is judged on its first {} bytes only",
                     path.filename().string(), DamagedStoreReader::kMaxBytesRead, DamagedStoreReader::kMaxBytesRead);
    }
    if (withinBound) {
        std::string why;
        if (DamagedStoreReader::kinshipOf(path, &QuorvaneModel::model, &why) == DamagedStoreReader::Kinship::Foreign) {
            worth.foreign = why;
            return worth;
        }
    }
    const std::vector<DamagedStoreReader::Table> tables = {{Student::kEntityName, "login"}, {GameLog::kEntityName, ""}};
    std::vector<DamagedStoreReader::TableRows> read(tables.size());
    if (auto counted = withinBound ? DamagedStoreReader::rowsOf(path, tables) : std::nullopt) {
        read = std::move(*counted);
    }
    // A table SQLite could not read to its end is read page by page from
    // its root, as the copy's own schema or another store of ours places it.
    bool whole = true;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (read[i].whole) {
            continue;
        }
        std::vector<DamagedStoreReader::Layout> layouts = i == 0 ? clues.learnerLayouts : clues.answerLayouts;
        if (const auto own = withinBound ? DamagedStoreReader::layoutOf(path, tables[i]) : std::nullopt) {
            layouts.insert(layouts.begin(), *own);
        }
        for (const auto& layout : layouts) {
            auto byPages = DamagedStoreReader::rowsByPages(path, layout);
            if (byPages.rows > read[i].rows) {
                read[i] = std::move(byPages);
            }
        }
        whole = whole && read[i].whole;
    }
    for (const auto& table : read) {
        worth.rows += table.rows;
    }
    for (const std::string& login : read.front().values) {
        worth.learners.insert(Student::lowercaseLogin(login));
    }
    // The names the game keeps elsewhere, in whatever records still parse:
    // of the pages not read so far, and of the log beside the copy, which
    // holds what was played last.
    std::vector<fs::path> unread = {fs::path(path.string() + "-wal")};
    if (!whole) {
        unread.push_back(path);
    }
    for (const fs::path& file : unread) {
        for (const std::string& name : DamagedStoreReader::textsInRecords(file, clues.names)) {
            worth.learners.insert(Student::lowercaseLogin(name));
        }
    }
    worth.rows = std::max(worth.rows, static_cast<std::int64_t>(worth.learners.size()));
    return worth;
}

DamagedStoreCopies::Clues DamagedStoreCopies::cluesFrom(const std::vector<fs::path>& stores)
{
    Clues clues;
    const auto add = [](std::vector<DamagedStoreReader::Layout>& layouts,
                        const std::optional<DamagedStoreReader::Layout>& layout) {
        if (layout && std::find(layouts.begin(), layouts.end(), *layout) == layouts.end()) {
            layouts.push_back(*layout);
        }
    };
    for (const fs::path& store : stores) {
        // Another program's tables say nothing of where ours lie.
        std::error_code error;
        const std::uintmax_t size = fs::file_size(store, error);
        if (error || size > DamagedStoreReader::kMaxBytesRead
            || DamagedStoreReader::kinshipOf(store, &QuorvaneModel::model) == DamagedStoreReader::Kinship::Foreign) {
            continue;
        }
        add(clues.learnerLayouts, DamagedStoreReader::layoutOf(store, {Student::kEntityName, "login"}));
        add(clues.answerLayouts, DamagedStoreReader::layoutOf(store, {GameLog::kEntityName, ""}));
    }
    auto& service = configuration::StudentService::getInstance();
    for (auto list :
         {&configuration::StudentService::getLocalStudents, &configuration::StudentService::getGlobalStudents}) {
        try {
            for (const auto& record : (service.*list)()) {
                clues.names.insert(record.name);
                clues.names.insert(Student::lowercaseLogin(record.name));
            }
        } catch (const std::exception& error) {
            spdlog::warn("A learner list could not be read to find learners in damaged copies: {}", error.what());
        }
    }
    if (const auto login = UserDefaults::standardUserDefaults().stringForKey(Session::StudentLoginKey)) {
        clues.names.insert(*login);
    }
    clues.names.erase("");
    return clues;
}

std::vector<std::string> DamagedStoreCopies::prune(const fs::path& folder, const std::string& prefix,
                                                   const std::vector<fs::path>& stores)
{
    using namespace damagedcopies;
    std::vector<std::string> names;
    std::vector<std::string> recorded;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // Only files the game set aside; anything else under such a name is
        // not read and not removed.
        if (name.rfind(prefix, 0) == 0 && !name.ends_with("-wal") && !name.ends_with("-shm")
            && fs::symlink_status(entry.path(), error).type() == fs::file_type::regular) {
            names.push_back(name);
        } else if (name.rfind("." + prefix, 0) == 0 && name.ends_with(kWorthRecordSuffix)) {
            recorded.push_back(name.substr(1, name.size() - 1 - std::string_view(kWorthRecordSuffix).size()));
        }
    }
    // The record of a copy no longer there.
    for (const std::string& name : recorded) {
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            fs::remove(recordPath(folder, name), error);
        }
    }
    std::vector<std::string> removed;
    if (names.size() <= kNewestKept) {
        return removed;
    }
    // Oldest first by the numbers the names carry, never by their dates.
    SetAsideOrder::sortOldestFirst(names, prefix);
    std::vector<fs::path> readable = stores;
    for (const std::string& name : names) {
        readable.push_back(folder / name);
    }
    // The clues are gathered only when a copy is judged afresh.
    std::optional<Clues> clues;
    const auto judge = [&](const std::string& name) {
        if (!clues) {
            clues = cluesFrom(readable);
        }
        return worthOf(folder / name, *clues);
    };
    std::vector<KeptCopy> copies;
    const auto leaveNewer = [](const KeptCopy& copy) {
        if (copy.worth.newerVersion > 0) {
            spdlog::info("The damaged store copy {} is of model version {}, a newer game's: it is left alone",
                         copy.name, copy.worth.newerVersion);
        }
        return copy.worth.newerVersion > 0;
    };
    for (const std::string& name : names) {
        KeptCopy copy{name, {}, stampOf(folder / name)};
        if (auto recordedAs = recordedWorth(folder, name, copy.stamp)) {
            copy.worth = std::move(*recordedAs);
        } else {
            copy.worth = judge(name);
            copy.read = true;
            recordWorth(folder, name, copy.stamp, copy.worth);
        }
        if (!leaveNewer(copy)) {
            copies.push_back(std::move(copy));
        }
    }

    // A record spares reading a copy that stays, but never lets one go: a
    // copy to go is read, and so is a copy its learners are left to; a
    // record found wrong is written again and the rule applied again. Each
    // round reads one copy more at least, so the rounds end.
    Plan plan = planOf(copies);
    for (std::vector<std::size_t> unread = unreadGrounds(copies, plan); !unread.empty();
         unread = unreadGrounds(copies, plan)) {
        bool newer = false;
        for (const std::size_t index : unread) {
            KeptCopy& copy = copies[index];
            Worth worth = judge(copy.name);
            copy.read = true;
            if (worth != copy.worth) {
                spdlog::warn("The damaged store copy {} holds other than its record said: judged again", copy.name);
                copy.worth = std::move(worth);
                recordWorth(folder, copy.name, copy.stamp, copy.worth);
                newer = leaveNewer(copy) || newer;
            }
        }
        if (newer) {
            copies.erase(std::remove_if(copies.begin(), copies.end(),
                                        [](const KeptCopy& copy) { return copy.worth.newerVersion > 0; }),
                         copies.end());
        }
        plan = planOf(copies);
    }
    for (const std::string& line : plan.kept) {
        spdlog::warn("{}", line);
    }
    for (const auto& [index, why] : plan.going) {
        removeCopy(folder, copies[index].name, why);
        removed.push_back(copies[index].name);
    }
    return removed;
}

} // namespace quorvane
