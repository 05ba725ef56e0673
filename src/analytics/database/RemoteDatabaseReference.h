#pragma once
// One location of the remote database as the rest of the game sees it: plain
// operations on the location, values passed as the game's own JSON values or
// as JSON text. References answered by an operation are new and belong to
// the caller. Reads complete on the database client's thread: callers hand
// results to the main queue themselves.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "analytics/database/DatabaseEventListenerCallback.h"
#include "configuration/json/value.h"

namespace quorvane {

class RemoteDatabaseReference {
public:
    using ValueCallback = DatabaseEventListenerCallback::Function;

    virtual ~RemoteDatabaseReference() = default;

    // Sets the location's value to the text. Not awaited, not reported.
    virtual void setValue(std::string value) = 0;
    // Writes the convertible members in one update, each key naming a child
    // (or a path) below this location; throws json::invalid_type_cast, and
    // writes nothing, when an array holds an object, array or null.
    virtual void updateChildren(const std::map<std::string, json::value>& values) = 0;
    virtual std::unique_ptr<RemoteDatabaseReference> child(const std::string& path) = 0;
    // A new child under a key the client makes.
    virtual std::unique_ptr<RemoteDatabaseReference> push() = 0;
    // The location's last key; none for the root or an invalid reference.
    virtual std::optional<std::string> key() = 0;
    virtual void getValueWithCallback(const DatabaseEventListenerCallback& callback) = 0;
    // One read of the current value as JSON text.
    virtual void getValue(ValueCallback callback) = 0;
    // One read (it does not keep listening) reported to the listener.
    virtual void addValueEventListener(const DatabaseEventListenerCallback& listener) = 0;
    virtual void keepSynced(bool synced) = 0;
};

} // namespace quorvane
