/*
 * Keeps the process-wide remote database in a function-local unique_ptr guarded by a recursive
 * mutex: getInstance creates it on demand and stop deletes it. getReference resolves a path from
 * the shared client's root, but only while the client, its app and its database all exist.
 * enablePersistence only logs, because the start-up has already turned persistence on.
 */
#include "analytics/database/RemoteDatabaseImpl.h"

#include <mutex>

#include "analytics/database/RemoteDatabaseLog.h"
#include "analytics/database/RemoteDatabaseReferenceImpl.h"
#include "platform/services/RealtimeDatabaseClient.h"

namespace quorvane {

namespace {
// Any thread may ask for the instance: reads complete on the client's.
std::recursive_mutex instanceMutex;
std::unique_ptr<RemoteDatabaseImpl>& instance()
{
    static std::unique_ptr<RemoteDatabaseImpl> theInstance;
    return theInstance;
}
} // namespace

RemoteDatabase& RemoteDatabaseImpl::getInstance()
{
    // The lock covers both the check and the creation, so two threads cannot each create an
    // instance.
    std::lock_guard lock(instanceMutex);
    if (!instance()) {
        RemoteDatabaseLog::logMessage("Also created the app for the activity, setting persistence enabled!");
        instance() = std::make_unique<RemoteDatabaseImpl>();
        instance()->enablePersistence();
    }
    return *instance();
}

bool RemoteDatabaseImpl::hasInstance()
{
    std::lock_guard lock(instanceMutex);
    return instance() != nullptr;
}

std::unique_ptr<RemoteDatabaseReference> RemoteDatabaseImpl::getReference(const std::string& path)
{
    RemoteDatabaseLog::logMessage("Getting the remote reference: %s!", path.c_str());
    const std::shared_ptr<RealtimeDatabaseClient> client = RealtimeDatabaseClient::shared();
    // Answers null until common_main has registered a client and its app and database are up.
    if (!client || !client->hasApp() || !client->hasDatabase()) {
        return nullptr;
    }
    // The root wrapper is temporary, which is fine because child returns a new object holding its
    // own client reference.
    RemoteDatabaseReferenceImpl root(client->getRootReference());
    return root.child(path);
}

void RemoteDatabaseImpl::enablePersistence()
{
    RemoteDatabaseLog::logMessage("Nothing to do since the persistance should already be enabled by the common_main!");
}

void RemoteDatabaseImpl::stop()
{
    RemoteDatabaseLog::logMessage("Stopping firebase@#$@$");
    std::lock_guard lock(instanceMutex);
    // The identity check means stop deletes an object only when it is the current process-wide
    // instance.
    if (instance().get() == this) {
        instance().reset(); // deletes this object: nothing may follow
    }
}

} // namespace quorvane
