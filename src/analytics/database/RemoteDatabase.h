#pragma once
// The remote database as the rest of the game sees it: references to its
// locations, once the cloud start-up has brought the client up.
#include <memory>
#include <string>

#include "analytics/database/RemoteDatabaseReference.h"

namespace quorvane {

class RemoteDatabase {
public:
    virtual ~RemoteDatabase() = default;

    // The location at the path below the root; null while the client's app
    // or database is not up.
    virtual std::unique_ptr<RemoteDatabaseReference> getReference(const std::string& path) = 0;
    // Persistence is the start-up's job; this only says so.
    virtual void enablePersistence() = 0;
    // Forgets the process-wide instance and deletes this object.
    virtual void stop() = 0;
};

} // namespace quorvane
