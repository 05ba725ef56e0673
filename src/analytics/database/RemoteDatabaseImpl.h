#pragma once
// The remote database over the process's database client. One process-wide
// instance, made on first use and gone after stop(); a later getInstance()
// makes a new one.
#include "analytics/database/RemoteDatabase.h"

namespace quorvane {

class RemoteDatabaseImpl : public RemoteDatabase {
public:
    static RemoteDatabase& getInstance();
    // Whether an instance exists now (tests).
    static bool hasInstance();

    std::unique_ptr<RemoteDatabaseReference> getReference(const std::string& path) override;
    void enablePersistence() override;
    void stop() override;
};

} // namespace quorvane
