/*
 * Keeps the database as an in-memory tree, optionally mirrored to a file in the documents folder,
 * and records each call in the service log. Writes run at once under the client's mutex; reads run
 * as jobs on one worker thread, started by the first read, sharing its queue with the client
 * through a shared_ptr so the thread can end after the client. Scripted failures for module start,
 * sign-in and reads, and held sign-ins, decide how operations complete. One shared instance is
 * kept behind its own mutex.
 */
#include "platform/services/RealtimeDatabaseClient.h"

#include <chrono>
#include <random>

#include <spdlog/spdlog.h>

#include "platform/foundation/FileLocations.h"

namespace quorvane {

namespace {
// A user id in the service's form: 28 letters and digits.
std::string newUserId()
{
    // sizeof counts the closing NUL, so the 62 characters take indices 0 to sizeof alphabet - 2,
    // that is 61.
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static constexpr int kLength = 28;
    // A fresh device and generator per call; each id has 28 independent picks.
    std::random_device device;
    std::mt19937 generator(device());
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof alphabet) - 2);
    std::string id;
    for (int i = 0; i < kLength; ++i) {
        id.push_back(alphabet[pick(generator)]);
    }
    return id;
}

// Push keys: the time, then a counter, each in this alphabet, which is in
// byte order, so keys sort as they were made.
constexpr char kPushAlphabet[] = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
constexpr int kPushTimeDigits = 8;
constexpr int kPushCounterDigits = 12;
constexpr unsigned kPushBase = 64;

// Writes the number in base 64, most significant digit first, padded with the alphabet's first
// character; e.g. 65 in 3 digits gives "-00", and any digits above the width are dropped.
void appendDigits(std::string& key, unsigned long long number, int digits)
{
    std::string part(static_cast<std::size_t>(digits), kPushAlphabet[0]);
    for (int i = digits - 1; i >= 0; --i) {
        part[static_cast<std::size_t>(i)] = kPushAlphabet[number % kPushBase];
        number /= kPushBase;
    }
    key += part;
}

// Guards only the shared pointer, not the client it points to.
std::mutex sharedMutex;
std::shared_ptr<RealtimeDatabaseClient>& sharedClient()
{
    static std::shared_ptr<RealtimeDatabaseClient> client;
    return client;
}
} // namespace

RealtimeDatabaseClient::RealtimeDatabaseClient(std::shared_ptr<ServiceRecorder> serviceRecorder)
    : recorder(std::move(serviceRecorder))
{}

RealtimeDatabaseClient::~RealtimeDatabaseClient()
{
    {
        // Queued reads are cleared before the worker wakes, so their completions never run; a read
        // already running finishes first.
        std::lock_guard lock(queue->mutex);
        queue->stopping = true;
        queue->jobs.clear();
    }
    queue->changed.notify_all();
    if (worker.joinable()) {
        // Destroyed by a read's completion: the thread ends on its own,
        // touching only the queue it shares.
        if (worker.get_id() == std::this_thread::get_id()) {
            worker.detach();
        } else {
            worker.join();
        }
    }
}

std::shared_ptr<RealtimeDatabaseClient> RealtimeDatabaseClient::shared()
{
    std::lock_guard lock(sharedMutex);
    return sharedClient();
}

void RealtimeDatabaseClient::setShared(std::shared_ptr<RealtimeDatabaseClient> client)
{
    std::lock_guard lock(sharedMutex);
    sharedClient() = std::move(client);
}

void RealtimeDatabaseClient::createApp(const std::string& appName)
{
    {
        std::lock_guard lock(mutex);
        appCreated = true;
    }
    recorder->record("createApp", {{"app", appName}});
}

bool RealtimeDatabaseClient::hasApp() const
{
    std::lock_guard lock(mutex);
    return appCreated;
}

std::shared_ptr<RealtimeDatabaseOperation>
RealtimeDatabaseClient::initializeModules(const std::function<void(Module)>& onAttempt)
{
    auto operation = std::make_shared<RealtimeDatabaseOperation>();
    // Both attempts are reported, authentication then database, before the outcome is decided and
    // whatever it is.
    for (Module module : {Module::authentication, Module::database}) {
        if (onAttempt) {
            onAttempt(module);
        }
    }
    std::lock_guard lock(mutex);
    // Code 1 without an app, then any scripted module failure; only success marks the database as
    // up.
    if (!appCreated) {
        operation->complete(1, "The app has not been created");
    } else if (moduleFailure) {
        operation->complete(moduleFailure->code, moduleFailure->message);
    } else {
        databaseUp = true;
        operation->complete();
    }
    recorder->record("initializeModules", {{"error", operation->getErrorMessage()}});
    return operation;
}

bool RealtimeDatabaseClient::hasDatabase() const
{
    std::lock_guard lock(mutex);
    return databaseUp;
}

std::string RealtimeDatabaseClient::signInAnonymously()
{
    std::string id;
    {
        std::lock_guard lock(mutex);
        // Made once per client; every later sign-in reuses the same id.
        if (!userId) {
            userId = newUserId();
        }
        id = *userId;
    }
    recorder->record("signInAnonymously", {{"userId", id}});
    return id;
}

std::shared_ptr<RealtimeDatabaseOperation> RealtimeDatabaseClient::startAnonymousSignIn()
{
    auto operation = std::make_shared<RealtimeDatabaseOperation>();
    std::optional<Failure> failure;
    {
        std::lock_guard lock(mutex);
        // Held sign-ins are neither recorded nor completed until releaseHeldSignIns, which
        // completes them successfully whatever failure is scripted.
        if (signInsHeld) {
            heldSignIns.push_back(operation);
            return operation;
        }
        // Copied under the lock and used after it, because signInAnonymously takes the same mutex,
        // which is not recursive.
        failure = signInFailure;
    }
    if (failure) {
        recorder->record("signInAnonymously", {{"error", failure->message}});
        operation->complete(failure->code, failure->message);
    } else {
        signInAnonymously();
        operation->complete();
    }
    return operation;
}

std::optional<std::string> RealtimeDatabaseClient::getUserId() const
{
    std::lock_guard lock(mutex);
    return userId;
}

void RealtimeDatabaseClient::setPersistenceEnabled(bool enabled)
{
    {
        std::lock_guard lock(mutex);
        // Enabling loads the file once, and enabling again does nothing; disabling forgets the
        // file but keeps the tree in memory.
        if (enabled && !persistenceFile) {
            persistenceFile = FileLocations::documentsDirectory() / kPersistenceFileName;
            tree.load(*persistenceFile);
        } else if (!enabled) {
            persistenceFile.reset();
        }
    }
    recorder->record("persistence", {{"enabled", enabled}});
}

bool RealtimeDatabaseClient::isPersistenceEnabled() const
{
    std::lock_guard lock(mutex);
    return persistenceFile.has_value();
}

RealtimeDatabaseReference RealtimeDatabaseClient::getRootReference()
{
    // shared_from_this needs the client to be owned by a shared_ptr.
    return RealtimeDatabaseReference(shared_from_this(), "");
}

bool RealtimeDatabaseClient::setValue(const std::string& path, const nlohmann::json& value)
{
    bool written = false;
    {
        std::lock_guard lock(mutex);
        // write runs with the mutex held; recording follows outside it.
        written = write([&](RealtimeDatabaseTree& changed) { return changed.set(path, value); });
    }
    // A refused value may be too deep for the recorder to write out.
    recorder->record(written ? "setValue" : "setValueRefused",
                     written ? nlohmann::json{{"path", path}, {"value", value}} : nlohmann::json{{"path", path}});
    return written;
}

bool RealtimeDatabaseClient::updateChildren(const std::string& path, const nlohmann::json& members)
{
    bool written = false;
    {
        std::lock_guard lock(mutex);
        written = write([&](RealtimeDatabaseTree& changed) { return changed.update(path, members); });
    }
    recorder->record(written ? "updateChildren" : "updateChildrenRefused",
                     written ? nlohmann::json{{"path", path}, {"values", members}} : nlohmann::json{{"path", path}});
    return written;
}

std::string RealtimeDatabaseClient::generatePushKey()
{
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    unsigned long count = 0;
    {
        std::lock_guard lock(mutex);
        // The counter separates keys made in the same millisecond and keeps them in order: counts
        // 1 and 2 end in "0" and "1" after eleven "-", so they sort as made.
        count = ++pushCounter;
    }
    std::string key;
    appendDigits(key, static_cast<unsigned long long>(now.count()), kPushTimeDigits);
    appendDigits(key, count, kPushCounterDigits);
    return key;
}

void RealtimeDatabaseClient::getValue(const std::string& path, RealtimeDatabaseReference::ReadCompletion completion)
{
    // The job captures this: the destructor drops queued jobs and waits for a running one, unless
    // it runs on the worker itself.
    enqueue([this, path, completion = std::move(completion)] {
        std::string error;
        nlohmann::json value;
        {
            std::lock_guard lock(mutex);
            // A scripted read failure wins over the data; the value then stays null.
            if (readFailure) {
                error = *readFailure;
            } else {
                value = tree.get(path);
            }
        }
        // The completion runs on the worker thread, outside the client's mutex.
        if (completion) {
            completion(error, value);
        }
    });
}

void RealtimeDatabaseClient::keepSynced(const std::string& path, bool synced)
{
    // Stored and looked up in the form join gives, so both methods compare the same text for one
    // path.
    const std::string location = RealtimeDatabaseTree::join(path, "");
    {
        std::lock_guard lock(mutex);
        if (synced) {
            syncedPaths.insert(location);
        } else {
            syncedPaths.erase(location);
        }
    }
    recorder->record("keepSynced", {{"path", location}, {"synced", synced}});
}

bool RealtimeDatabaseClient::isKeptSynced(const std::string& path) const
{
    std::lock_guard lock(mutex);
    return syncedPaths.count(RealtimeDatabaseTree::join(path, "")) > 0;
}

void RealtimeDatabaseClient::failModuleStartWith(std::optional<Failure> failure)
{
    std::lock_guard lock(mutex);
    moduleFailure = std::move(failure);
}

void RealtimeDatabaseClient::failSignInWith(std::optional<Failure> failure)
{
    std::lock_guard lock(mutex);
    signInFailure = std::move(failure);
}

void RealtimeDatabaseClient::failReadsWith(std::optional<std::string> message)
{
    std::lock_guard lock(mutex);
    readFailure = std::move(message);
}

void RealtimeDatabaseClient::holdSignIns(bool hold)
{
    std::lock_guard lock(mutex);
    signInsHeld = hold;
}

void RealtimeDatabaseClient::releaseHeldSignIns()
{
    std::vector<std::shared_ptr<RealtimeDatabaseOperation>> released;
    {
        std::lock_guard lock(mutex);
        // Swapping empties the list under the lock; holding stays on, so later sign-ins are still
        // held.
        released.swap(heldSignIns);
    }
    for (const auto& operation : released) {
        // Each released operation records a sign-in with the one shared id.
        signInAnonymously();
        operation->complete();
    }
}

bool RealtimeDatabaseClient::waitUntilReadsDone(double maxSeconds)
{
    std::unique_lock lock(queue->mutex);
    // True when no job is queued or running; a taken job counts as running until it has finished.
    return queue->changed.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                                   [this] { return queue->jobs.empty() && !queue->running; });
}

bool RealtimeDatabaseClient::write(const std::function<bool(RealtimeDatabaseTree&)>& change)
{
    if (!persistenceFile) {
        // Without a file the change goes straight into the tree.
        return change(tree);
    }
    // Changed on a copy: a change whose file would be too large to read
    // back leaves the tree as the file still holds it.
    RealtimeDatabaseTree changed = tree;
    if (!change(changed)) {
        return false;
    }
    // No text means the file would be too large, and the write is refused.
    const std::optional<std::string> text = changed.fileText();
    if (!text) {
        spdlog::warn("The realtime database refuses the write: its data would be too large to keep; nothing is "
                     "changed");
        return false;
    }
    // The file is written before the tree is replaced.
    RealtimeDatabaseTree::save(*persistenceFile, *text);
    tree = std::move(changed);
    return true;
}

void RealtimeDatabaseClient::enqueue(std::function<void()> job)
{
    {
        std::lock_guard lock(queue->mutex);
        // Once destruction has begun, new reads are dropped and their completions never run.
        if (queue->stopping) {
            return;
        }
        queue->jobs.push_back(std::move(job));
        if (!worker.joinable()) {
            // The thread holds its own reference to the queue, so the queue lives as long as the
            // thread, even after the client is gone.
            worker = std::thread([shared = queue] { runWorker(*shared); });
        }
    }
    queue->changed.notify_all();
}

void RealtimeDatabaseClient::runWorker(JobQueue& queue)
{
    std::unique_lock lock(queue.mutex);
    while (true) {
        queue.changed.wait(lock, [&queue] { return queue.stopping || !queue.jobs.empty(); });
        // Stopping is checked before the jobs, so jobs still queued are never run.
        if (queue.stopping) {
            return;
        }
        std::function<void()> job = std::move(queue.jobs.front());
        queue.jobs.pop_front();
        // Set before unlocking so waitUntilReadsDone counts the job as busy while it runs.
        queue.running = true;
        lock.unlock();
        job();
        job = nullptr; // what the read held goes before the next one starts
        lock.lock();
        queue.running = false;
        // Wakes waitUntilReadsDone after each job.
        queue.changed.notify_all();
    }
}

} // namespace quorvane
