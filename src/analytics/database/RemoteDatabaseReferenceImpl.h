#pragma once
// A remote database location over the database client's own reference,
// which it keeps a copy of. Every reference it answers is new and the
// caller's.
#include "analytics/database/RemoteDatabaseReference.h"
#include "platform/services/RealtimeDatabaseReference.h"

namespace quorvane {

class RemoteDatabaseReferenceImpl : public RemoteDatabaseReference {
public:
    explicit RemoteDatabaseReferenceImpl(RealtimeDatabaseReference reference);

    void setValue(std::string value) override;
    void updateChildren(const std::map<std::string, json::value>& values) override;
    std::unique_ptr<RemoteDatabaseReference> child(const std::string& path) override;
    std::unique_ptr<RemoteDatabaseReference> push() override;
    std::optional<std::string> key() override;
    void getValueWithCallback(const DatabaseEventListenerCallback& callback) override;
    void getValue(ValueCallback callback) override;
    void addValueEventListener(const DatabaseEventListenerCallback& listener) override;
    void keepSynced(bool synced) override;

private:
    // Reports one completed read to the callback, with the log lines of each
    // step.
    static void answerRead(const ValueCallback& callback, const std::string& errorMessage, const nlohmann::json& value);

    RealtimeDatabaseReference reference;
};

} // namespace quorvane
