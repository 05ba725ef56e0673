#include "data/model/DamagedStoreCopies.h"

#include <algorithm>
#include <exception>
#include <optional>

#include <spdlog/spdlog.h>

#include "configuration/StudentService.h"
#include "data/model/GameLog.h"
#include "data/model/QuorvaneModel.h"
#include "data/model/Student.h"
#include "data/settings/Session.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/DamagedStoreReader.h"

namespace quorvane {

namespace fs = std::filesystem;

namespace {
namespace damagedcopies {
struct KeptCopy {
    std::string name;
    DamagedStoreCopies::Worth worth;
};

// A learner this copy holds and no other copy does.
std::optional<std::string> aloneHolding(const std::vector<KeptCopy>& copies, std::size_t index)
{
    for (const std::string& learner : copies[index].worth.learners) {
        bool elsewhere = false;
        for (std::size_t other = 0; other < copies.size() && !elsewhere; ++other) {
            elsewhere = other != index && copies[other].worth.learners.count(learner) > 0;
        }
        if (!elsewhere) {
            return learner;
        }
    }
    return std::nullopt;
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
    const std::vector<DamagedStoreReader::Table> tables = {{Student::kEntityName, "login"}, {GameLog::kEntityName, ""}};
    std::vector<DamagedStoreReader::TableRows> read(tables.size());
    if (auto counted = DamagedStoreReader::rowsOf(path, tables)) {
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
        if (const auto own = DamagedStoreReader::layoutOf(path, tables[i])) {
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
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // Only files the game set aside; anything else under such a name is
        // not read and not removed.
        if (name.rfind(prefix, 0) == 0 && !name.ends_with("-wal") && !name.ends_with("-shm")
            && fs::symlink_status(entry.path(), error).type() == fs::file_type::regular) {
            names.push_back(name);
        }
    }
    std::vector<std::string> removed;
    if (names.size() <= kNewestKept) {
        return removed;
    }
    // Dates sort as text, and a same-second copy's ".NNNN" after its first.
    std::sort(names.begin(), names.end());
    std::vector<fs::path> readable = stores;
    for (const std::string& name : names) {
        readable.push_back(folder / name);
    }
    const Clues clues = cluesFrom(readable);
    std::vector<KeptCopy> copies;
    for (const std::string& name : names) {
        Worth worth = worthOf(folder / name, clues);
        if (worth.newerVersion > 0) {
            spdlog::info("The damaged store copy {} is of model version {}, a newer game's: it is left alone", name,
                         worth.newerVersion);
            continue;
        }
        copies.push_back({name, std::move(worth)});
    }
    const auto drop = [&](std::size_t index, const std::string& why) {
        removeCopy(folder, copies[index].name, why);
        removed.push_back(copies[index].name);
        copies.erase(copies.begin() + static_cast<std::ptrdiff_t>(index));
    };

    // The newest stay; an older copy when it alone holds a learner or holds
    // more than one of the newest (after a first damage, later copies are
    // mostly of the seed or of a learner made again).
    std::int64_t mostRows = 0;
    for (const KeptCopy& copy : copies) {
        mostRows = std::max(mostRows, copy.worth.rows);
    }
    std::size_t older = copies.size() > kNewestKept ? copies.size() - kNewestKept : 0;
    std::int64_t leastNewest = -1;
    for (std::size_t i = older; i < copies.size(); ++i) {
        leastNewest = leastNewest < 0 ? copies[i].worth.rows : std::min(leastNewest, copies[i].worth.rows);
    }
    for (std::size_t i = 0; i < older;) {
        const Worth& worth = copies[i].worth;
        const auto alone = aloneHolding(copies, i);
        if (worth.rows > leastNewest || alone) {
            spdlog::warn("The damaged store copy {} is kept: {}", copies[i].name,
                         worth.rows == mostRows ? "it holds the most learner rows (" + std::to_string(worth.rows) + ")"
                             : alone
                             ? "it alone holds the learner " + *alone
                             : "it holds more learner rows (" + std::to_string(worth.rows) + ") than a newer copy");
            ++i;
            continue;
        }
        drop(i,
             worth.rows == 0 ? "it holds nothing of a learner"
                             : "newer copies hold its learners, with as many learner rows or more");
        --older;
    }

    // At most kMostKept, the last copy of a learner excepted.
    while (copies.size() > kMostKept) {
        std::optional<std::size_t> least;
        for (std::size_t i = 0; i < copies.size(); ++i) {
            if (!aloneHolding(copies, i) && (!least || copies[i].worth.rows < copies[*least].worth.rows)) {
                least = i;
            }
        }
        if (!least) {
            spdlog::warn("{} damaged store copies are kept, more than {}: each alone holds a learner", copies.size(),
                         kMostKept);
            break;
        }
        drop(*least,
             copies[*least].worth.rows == 0
                 ? "it holds nothing of a learner"
                 : "more than " + std::to_string(kMostKept) + " copies are kept, and it holds the fewest "
                     + "learner rows (" + std::to_string(copies[*least].worth.rows) + ")");
    }
    return removed;
}

} // namespace quorvane
