/*
 * Forwards each operation to its copy of the client reference; child and push wrap the client's
 * answers in new objects owned by the caller. Both listener-style entry points make one-shot reads
 * through getValue. answerRead then reports either the error text or the value converted to the
 * game's JSON and written as text.
 */
#include "analytics/database/RemoteDatabaseReferenceImpl.h"

#include "analytics/database/RemoteDatabaseLog.h"
#include "analytics/database/RemoteDatabaseValues.h"
#include "configuration/json/writer.h"

namespace quorvane {

RemoteDatabaseReferenceImpl::RemoteDatabaseReferenceImpl(RealtimeDatabaseReference databaseReference)
    : reference(std::move(databaseReference))
{}

void RemoteDatabaseReferenceImpl::setValue(std::string value)
{
    // Handed straight to the client with nothing awaited, so a failed write is not seen here.
    reference.setValue(std::move(value));
}

void RemoteDatabaseReferenceImpl::updateChildren(const std::map<std::string, json::value>& values)
{
    // Converted whole before the write, so a bad member writes nothing.
    reference.updateChildren(RemoteDatabaseValues::toDatabaseUpdate(values));
}

std::unique_ptr<RemoteDatabaseReference> RemoteDatabaseReferenceImpl::child(const std::string& path)
{
    return std::make_unique<RemoteDatabaseReferenceImpl>(reference.child(path));
}

std::unique_ptr<RemoteDatabaseReference> RemoteDatabaseReferenceImpl::push()
{
    return std::make_unique<RemoteDatabaseReferenceImpl>(reference.push());
}

std::optional<std::string> RemoteDatabaseReferenceImpl::key()
{
    return reference.key();
}

void RemoteDatabaseReferenceImpl::getValueWithCallback(const DatabaseEventListenerCallback& callback)
{
    getValue(callback.callback);
}

void RemoteDatabaseReferenceImpl::getValue(ValueCallback callback)
{
    RemoteDatabaseLog::logMessage("Trying to get thev value for the reference!");
    // The callback is the read's own copy: the caller's may be gone by the
    // time the client's thread completes the read.
    reference.getValue([callback = std::move(callback)](const std::string& errorMessage, const nlohmann::json& value) {
        // Runs on the client's thread when the read completes, not on the caller's.
        answerRead(callback, errorMessage, value);
    });
}

void RemoteDatabaseReferenceImpl::addValueEventListener(const DatabaseEventListenerCallback& listener)
{
    // The listener is not kept, so it hears about exactly one read.
    getValue(listener.callback);
}

void RemoteDatabaseReferenceImpl::keepSynced(bool synced)
{
    reference.keepSynced(synced);
}

void RemoteDatabaseReferenceImpl::answerRead(const ValueCallback& callback, const std::string& errorMessage,
                                             const nlohmann::json& value)
{
    RemoteDatabaseLog::logMessage("In the response to get the value for the snapshot!");
    RemoteDatabaseLog::logMessage("Now checking he error message!");
    // A non-empty error message is the sole failure signal, and the value is then ignored. A
    // callback may be empty; the read is still logged.
    if (!errorMessage.empty()) {
        RemoteDatabaseLog::logMessage("Looks like we have got an error: %s", errorMessage.c_str());
        if (callback) {
            callback(std::nullopt, errorMessage);
        }
        return;
    }
    RemoteDatabaseLog::logMessage("No error lets check the result");
    // A database integer 5 becomes the number text "5", and a double 1.5 becomes "1.500000".
    const json::value converted = RemoteDatabaseValues::toJSON(value);
    RemoteDatabaseLog::logMessage("Converting the result to string");
    const std::string text = json::write_value(converted, false);
    RemoteDatabaseLog::logMessage("Result: %s", text.c_str());
    if (callback) {
        callback(text, std::nullopt);
    }
}

} // namespace quorvane
