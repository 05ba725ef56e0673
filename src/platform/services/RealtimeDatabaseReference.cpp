/*
 * Each operation forwards to the client with the stored path. A reference without a client gives
 * back an invalid reference from child and push, and ignores writes, reads and sync requests. The
 * constructor normalises the path through the tree's join, so "/a//b/" is kept as "a/b".
 */
#include "platform/services/RealtimeDatabaseReference.h"

#include "platform/services/RealtimeDatabaseClient.h"
#include "platform/services/RealtimeDatabaseTree.h"

namespace quorvane {

RealtimeDatabaseReference::RealtimeDatabaseReference(std::shared_ptr<RealtimeDatabaseClient> databaseClient,
                                                     std::string locationPath)
    : client(std::move(databaseClient)), path(RealtimeDatabaseTree::join(locationPath, ""))
{}

std::optional<std::string> RealtimeDatabaseReference::key() const
{
    if (!client || path.empty()) {
        return std::nullopt;
    }
    // With no slash, rfind gives npos and npos + 1 wraps to 0, so the key is the whole path:
    // "scores" yields "scores" and "scores/x1" yields "x1".
    return path.substr(path.rfind('/') + 1);
}

RealtimeDatabaseReference RealtimeDatabaseReference::child(const std::string& relativePath) const
{
    if (!client) {
        return {};
    }
    return RealtimeDatabaseReference(client, RealtimeDatabaseTree::join(path, relativePath));
}

RealtimeDatabaseReference RealtimeDatabaseReference::push() const
{
    if (!client) {
        return {};
    }
    // The key comes from the client's counter, so two pushes on the same reference give two
    // distinct children.
    return child(client->generatePushKey());
}

void RealtimeDatabaseReference::setValue(const nlohmann::json& value) const
{
    if (client) {
        client->setValue(path, value);
    }
}

void RealtimeDatabaseReference::updateChildren(const nlohmann::json& members) const
{
    if (client) {
        client->updateChildren(path, members);
    }
}

void RealtimeDatabaseReference::getValue(ReadCompletion completion) const
{
    if (client) {
        client->getValue(path, std::move(completion));
    }
}

void RealtimeDatabaseReference::keepSynced(bool synced) const
{
    if (client) {
        client->keepSynced(path, synced);
    }
}

} // namespace quorvane
