#pragma once
// A tag-manager container opened by its identifier: values under keys, read
// with a typed getter, renewed by refreshes that are reported to the
// container's receiver. A key the container lacks reads as false, 0 or an
// empty text; has() tells it apart from a stored one. Made by TagManager; the remote settings own theirs.
#include <cstdint>
#include <string>

namespace quorvane {

class TagContainer {
public:
    virtual ~TagContainer() = default;

    const std::string& getContainerId() const { return containerId; }
    // Asks for fresh values; the receiver hears how it went.
    virtual void refresh() = 0;

    // Whether the container holds the key at all.
    virtual bool has(const std::string& key) const = 0;
    virtual bool booleanForKey(const std::string& key) const = 0;
    virtual double doubleForKey(const std::string& key) const = 0;
    virtual std::string stringForKey(const std::string& key) const = 0;
    virtual std::int64_t int64ForKey(const std::string& key) const = 0;
    // For the log.
    virtual std::string description() const = 0;

protected:
    explicit TagContainer(std::string id) : containerId(std::move(id)) {}

private:
    std::string containerId;
};

} // namespace quorvane
