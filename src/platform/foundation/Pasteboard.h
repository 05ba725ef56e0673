#pragma once
// Named persistent pasteboards shared with the maker's other apps on this
// machine: one file per name in FileLocations::sharedDirectory(), holding
// data by type, written atomically. A missing or undecodable file reads as
// holding nothing.
#include <memory>
#include <optional>
#include <string>

namespace quorvane {

class Pasteboard {
public:
    // nullptr when `create` is false and no pasteboard of that name exists.
    static std::shared_ptr<Pasteboard> pasteboardWithName(const std::string& name, bool create);
    // The general pasteboard (copy and paste inside the machine).
    static std::shared_ptr<Pasteboard> generalPasteboard();

    const std::string& name() const;
    void setPersistent(bool persistent);
    // The raw bytes stored under `type`, or nullopt.
    std::optional<std::string> dataForPasteboardType(const std::string& type) const;
    // Replaces the pasteboard's contents with `value` under `type`.
    void setValue(const std::string& value, const std::string& type);

    explicit Pasteboard(std::string name);

private:
    std::string pasteboardName;
    bool persistent = false;
};

} // namespace quorvane
