#pragma once
// The realtime-database client: the app object, its authentication and
// database modules, an anonymous sign-in, on-device persistence, and the
// data as one tree of locations read and written through references.
// Recording stand-in: there is no hosted service, so the tree lives on this
// device only, and every start-up step and write is appended to the
// "realtime-database" service log. One client is the process's (shared());
// it is started on a background thread at launch and is safe to use from
// any thread. Reads complete on the client's own worker thread, as the
// hosted client's do.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/services/RealtimeDatabaseOperation.h"
#include "platform/services/RealtimeDatabaseReference.h"
#include "platform/services/RealtimeDatabaseTree.h"
#include "platform/services/ServiceRecorder.h"

namespace quorvane {

class RealtimeDatabaseClient : public std::enable_shared_from_this<RealtimeDatabaseClient> {
public:
    static constexpr const char* kServiceName = "realtime-database";
    // The app object's name for this game.
    static constexpr const char* kDefaultAppName = "android_main";
    // In the documents folder, once persistence is on.
    static constexpr const char* kPersistenceFileName = "realtime-database.json";

    enum class Module { authentication, database };
    // What a stand-in operation is made to answer (tests, demonstrations).
    struct Failure {
        int code = 0;
        std::string message;
    };

    explicit RealtimeDatabaseClient(std::shared_ptr<ServiceRecorder> recorder);
    ~RealtimeDatabaseClient();
    RealtimeDatabaseClient(const RealtimeDatabaseClient&) = delete;
    RealtimeDatabaseClient& operator=(const RealtimeDatabaseClient&) = delete;

    // The process's client; null until one is set.
    static std::shared_ptr<RealtimeDatabaseClient> shared();
    static void setShared(std::shared_ptr<RealtimeDatabaseClient> client);

    // Creates the app object (the default app).
    void createApp(const std::string& appName);
    bool hasApp() const;
    // Brings up authentication, then the database, calling `onAttempt`
    // before each; the operation completes once both are up.
    std::shared_ptr<RealtimeDatabaseOperation> initializeModules(const std::function<void(Module)>& onAttempt);
    bool hasDatabase() const;

    // Signs in without an account; the user id the service would give.
    std::string signInAnonymously();
    // The same as an operation that completes later (at once unless held).
    std::shared_ptr<RealtimeDatabaseOperation> startAnonymousSignIn();
    std::optional<std::string> getUserId() const;

    // Keeps the tree in the documents folder from now on, reading back
    // what an earlier run kept.
    void setPersistenceEnabled(bool enabled);
    bool isPersistenceEnabled() const;

    RealtimeDatabaseReference getRootReference();
    // False, logged and the data unchanged, when the tree would nest deeper
    // than its file may, or, once persistence is on, its file would be
    // larger than the next run reads back.
    bool setValue(const std::string& path, const nlohmann::json& value);
    bool updateChildren(const std::string& path, const nlohmann::json& members);
    // A new key, unique in this process, later ones sorting after earlier.
    std::string generatePushKey();
    // Queues one read of the location; `completion` runs on the worker thread.
    void getValue(const std::string& path, RealtimeDatabaseReference::ReadCompletion completion);
    void keepSynced(const std::string& path, bool synced);
    bool isKeptSynced(const std::string& path) const;

    // Stand-in behaviour: failures to answer with, and sign-ins held
    // pending until released.
    void failModuleStartWith(std::optional<Failure> failure);
    void failSignInWith(std::optional<Failure> failure);
    void failReadsWith(std::optional<std::string> message);
    void holdSignIns(bool hold);
    void releaseHeldSignIns();
    // Blocks until no read is queued or running, or `maxSeconds` passed;
    // true when idle (tests wait on it instead of sleeping).
    bool waitUntilReadsDone(double maxSeconds);

private:
    // Applies the change to the tree, and to its file once persistence is
    // on; false with nothing changed when either refuses it.
    bool write(const std::function<bool(RealtimeDatabaseTree&)>& change); // mutex held
    void enqueue(std::function<void()> job);

    std::shared_ptr<ServiceRecorder> recorder;
    mutable std::mutex mutex;
    std::optional<std::string> userId;
    bool appCreated = false;
    bool databaseUp = false;
    std::optional<std::filesystem::path> persistenceFile;
    RealtimeDatabaseTree tree;
    std::set<std::string> syncedPaths;
    unsigned long pushCounter = 0;
    std::optional<Failure> moduleFailure;
    std::optional<Failure> signInFailure;
    std::optional<std::string> readFailure;
    bool signInsHeld = false;
    std::vector<std::shared_ptr<RealtimeDatabaseOperation>> heldSignIns;

    // The worker thread's queue, shared with the thread: a read's completion
    // may drop the last owner of the client, and the thread then finishes
    // on the queue alone.
    struct JobQueue {
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<std::function<void()>> jobs;
        bool running = false;
        bool stopping = false;
    };
    static void runWorker(JobQueue& queue);

    std::shared_ptr<JobQueue> queue = std::make_shared<JobQueue>();
    std::thread worker; // started by the first read
};

} // namespace quorvane
