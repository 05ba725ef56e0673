#pragma once
// Which of the files the game set aside beside its store is the newer: a
// damaged copy, an older last good copy, a foreign log. A clock set back (or
// once ahead) would make a later file's date the older one, so each new name
// of a family carries a number one more than the greatest among the names of
// that family in the folder: `<prefix><number>-<UTC date>`. The date is for
// people only; nothing orders by it. A name of an earlier game carries the
// date alone (`<prefix><date>[.NNNN]`): it is older than every numbered one,
// and such names keep the order of their names among themselves.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

class SetAsideOrder {
public:
    // The number a name of the family `prefix` carries, whatever follows its
    // date (a log's "-wal"), as its decimal digits without leading zeros (of
    // any width: a folder may hold numbers past any integer type); nullopt
    // for a name of the earlier form, or one of neither form.
    static std::optional<std::string> numberOf(std::string_view name, std::string_view prefix);
    // What follows the prefix in a new name of the family: the number after
    // every number among the names in `folder` starting with any of
    // `prefixes` (files set aside together, as a log and its index, share
    // it), "-" and the UTC date of now.
    static std::string nextStamp(const std::filesystem::path& folder, const std::vector<std::string>& prefixes);
    // Whether `a` was set aside before `b`, both names of the family.
    static bool isOlder(std::string_view a, std::string_view b, std::string_view prefix);
    // Names, or paths by their file names, of the family, oldest first.
    static void sortOldestFirst(std::vector<std::string>& names, std::string_view prefix);
    static void sortOldestFirst(std::vector<std::filesystem::path>& paths, std::string_view prefix);
};

} // namespace quorvane
