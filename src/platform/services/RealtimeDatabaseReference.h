#pragma once
// A location of the realtime database, as the client hands it out: a small
// value (the client and a path) that is cheap to copy and keep. A default
// one is invalid: it names no location and its operations do nothing.
// Operations run on the client, so they are safe from any thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace quorvane {

class RealtimeDatabaseClient;

class RealtimeDatabaseReference {
public:
    // (error message, "" when there is none; the value, null when nothing is
    // there). Called on the client's worker thread.
    using ReadCompletion = std::function<void(const std::string& errorMessage, const nlohmann::json& value)>;

    RealtimeDatabaseReference() = default;
    RealtimeDatabaseReference(std::shared_ptr<RealtimeDatabaseClient> client, std::string path);

    bool isValid() const { return client != nullptr; }
    // "" for the root.
    const std::string& getPath() const { return path; }
    // The last segment of the path; none for the root or an invalid reference.
    std::optional<std::string> key() const;

    RealtimeDatabaseReference child(const std::string& relativePath) const;
    // A new child under a key the client makes, later keys sorting after
    // earlier ones.
    RealtimeDatabaseReference push() const;

    // Writes are applied at once on this device; nothing reports back.
    void setValue(const nlohmann::json& value) const;
    void updateChildren(const nlohmann::json& members) const;
    // One read; the completion runs later on the client's worker thread.
    void getValue(ReadCompletion completion) const;
    void keepSynced(bool synced) const;

private:
    std::shared_ptr<RealtimeDatabaseClient> client;
    std::string path;
};

} // namespace quorvane
