/*
 * An HTTP client built on libcurl whose transfers all run on one worker thread through a curl
 * multi handle, while callers submit GET, form POST or other requests. submit counts each request
 * in flight and hands it to the worker's pending list; the worker starts it, collects finished
 * transfers, turns each into a Result after size, completeness and status checks, and passes a
 * delivery closure back to the client. The client either queues that closure on the main queue at
 * once or holds it until deliverAnswers, and wakes waiters each time the in-flight count drops. A
 * process-wide shared client, guarded by its own mutex, can be held, settled with a bounded wait,
 * or stopped so that later requests end with no answer.
 */
#include "platform/services/HttpClient.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>

#include <curl/curl.h>
#include <spdlog/spdlog.h>

#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Utf8.h"

namespace quorvane {

namespace {

// How long the worker sleeps in curl when nothing wakes it; a new request
// or the shutdown wakes it at once.
constexpr int kIdlePollMilliseconds = 1000;
// Only 2xx counts as success; any other status on a complete answer fails with "HTTP status N" but
// keeps its body.
constexpr long kFirstSuccessStatus = 200;
constexpr long kLastSuccessStatus = 299;
// The loopback never goes through a proxy set in the environment.
constexpr const char* kNoProxyHosts = "localhost,127.0.0.1,::1";

// curl_global_init must run once before any handle is made; call_once makes the first Worker do
// it.
void initializeCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Letters, digits and "-._~" pass through unencoded.
bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

// Every other byte becomes %XY in uppercase hex, a space included: "a b&c" becomes "a%20b%26c";
// the reserve covers the worst case of three bytes each.
std::string percentEncode(const std::string& text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size() * 3);
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        if (isUnreserved(c)) {
            encoded += byte;
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0x0F];
        }
    }
    return encoded;
}

} // namespace

// Owns the curl easy handle and header list of one transfer, freed when the Request is destroyed.
struct HttpClient::Request {
    std::string method;
    std::string url;
    std::string body; // the body of a POST
    Fields headerFields; // none: a POST's body is a form
    long timeoutMilliseconds = 0;
    Completion completion;
    // Filled by curl while the transfer runs.
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // The same cap feeds both append and CURLOPT_MAXFILESIZE_LARGE.
    std::size_t maxAnswerBytes = kDefaultMaxAnswerBytes;
    std::string answer;
    bool answerTooLarge = false;
    // Whether the last block of headers ended with its blank line: a
    // connection closed after the status line leaves curl content, but the
    // answer is not whole.
    bool headersComplete = false;
    char errorText[CURL_ERROR_SIZE] = {};

    // curl's write callback. Taking less than it offers stops the transfer.
    static size_t append(char* data, size_t size, size_t count, void* target)
    {
        auto& request = *static_cast<Request*>(target);
        const size_t bytes = size * count;
        // answer never grows past maxAnswerBytes, so the subtraction cannot wrap: with a cap of
        // 10, 8 bytes held and 3 offered, 3 > 2 refuses the block and the flag lets answer()
        // report it as too large.
        if (bytes > request.maxAnswerBytes - request.answer.size()) {
            request.answerTooLarge = true;
            return 0;
        }
        request.answer.append(data, bytes);
        return bytes;
    }

    // curl's header callback: one call a header line, the status line and
    // the blank line that ends the block included. A new status line (after
    // "100 Continue") starts a new block.
    static size_t headerLine(char* data, size_t size, size_t count, void* target)
    {
        auto& request = *static_cast<Request*>(target);
        const size_t bytes = size * count;
        const std::string_view line(data, bytes);
        // A line such as "HTTP/1.1 100 Continue" starts a block, and the blank line that follows
        // closes it.
        if (line.rfind("HTTP/", 0) == 0) {
            request.headersComplete = false;
        } else if (line == "\r\n" || line == "\n") {
            request.headersComplete = true;
        }
        return bytes;
    }

    ~Request()
    {
        if (easy) {
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(headers);
    }
};

// The thread and the multi handle. Requests arrive in `pending` from any
// thread; only the worker thread touches the multi handle and the running
// transfers.
struct HttpClient::Worker {
    // curl is set up and the multi handle made before the thread starts, because run() uses the
    // handle at once.
    explicit Worker(std::function<void(std::function<void()>)> onAnswered) : onAnswered(std::move(onAnswered))
    {
        initializeCurlOnce();
        multi = curl_multi_init();
        thread = std::thread([this] { run(); });
    }

    ~Worker()
    {
        {
            const std::lock_guard lock(mutex);
            // stopping is set under the mutex, then the wakeup cuts the poll short so run() sees
            // it and returns; only after join may this thread touch running.
            stopping = true;
        }
        curl_multi_wakeup(multi);
        thread.join();
        // Transfers still running are dropped here and their completions are never called.
        for (auto& request : running) {
            curl_multi_remove_handle(multi, request->easy);
        }
        running.clear();
        curl_multi_cleanup(multi);
    }

    // Callable from any thread; the wakeup ends the worker's poll so the request starts without
    // waiting out kIdlePollMilliseconds.
    void add(std::unique_ptr<Request> request)
    {
        {
            const std::lock_guard lock(mutex);
            pending.push_back(std::move(request));
        }
        curl_multi_wakeup(multi);
    }

    // Each turn takes the pending requests under the lock, starts them outside it, drives the
    // transfers, answers the finished ones, then sleeps in the poll until activity, a wakeup or
    // the idle timeout.
    void run()
    {
        for (;;) {
            std::vector<std::unique_ptr<Request>> arrived;
            {
                const std::lock_guard lock(mutex);
                if (stopping) {
                    return;
                }
                arrived.swap(pending);
            }
            for (auto& request : arrived) {
                start(std::move(request));
            }
            int stillRunning = 0;
            curl_multi_perform(multi, &stillRunning);
            collectFinished();
            curl_multi_poll(multi, nullptr, 0, kIdlePollMilliseconds, nullptr);
        }
    }

    void start(std::unique_ptr<Request> request)
    {
        CURL* easy = curl_easy_init();
        request->easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, request->url.c_str());
        // No signals from curl, as needed when it runs outside the main thread.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_NOPROXY, kNoProxyHosts);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, request->timeoutMilliseconds);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Request::append);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, Request::headerLine);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, request.get());
        // Refused before the body comes when the answer says its length.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request->maxAnswerBytes));
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->errorText);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
        for (const auto& [name, value] : request->headerFields) {
            request->headers = curl_slist_append(request->headers, (name + ": " + value).c_str());
        }
        // The form content type is added only when no header fields were given, so a send() with
        // headers carries exactly those.
        if (request->method == "POST" && request->headerFields.empty()) {
            request->headers =
                curl_slist_append(request->headers, "Content-Type: application/x-www-form-urlencoded; charset=utf-8");
        }
        if (request->headers) {
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request->headers);
        }
        // curl does not copy CURLOPT_POSTFIELDS; the body lives in the Request, which outlives the
        // transfer in running.
        if (request->method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(request->body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->body.c_str());
        }
        curl_multi_add_handle(multi, easy);
        // The Request is owned by running until collectFinished takes it back.
        running.push_back(std::move(request));
    }

    void collectFinished()
    {
        int left = 0;
        // Only DONE messages end a transfer; the handle leaves the multi handle before its Request
        // is destroyed at the end of the turn.
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            CURL* easy = message->easy_handle;
            const CURLcode code = message->data.result;
            curl_multi_remove_handle(multi, easy);
            auto found = std::find_if(running.begin(), running.end(),
                                      [easy](const auto& request) { return request->easy == easy; });
            if (found == running.end()) {
                continue;
            }
            std::unique_ptr<Request> request = std::move(*found);
            running.erase(found);
            answer(*request, code);
        }
    }

    // Checks run in order: too large (body dropped, status 0), a curl error (status 0), headers
    // not finished (body dropped, status 0), then the status range; a complete 404 fails with
    // "HTTP status 404" and keeps status and body.
    void answer(Request& request, CURLcode code)
    {
        Result result;
        curl_easy_getinfo(request.easy, CURLINFO_RESPONSE_CODE, &result.status);
        result.body = std::move(request.answer);
        const std::string what = describeForLog(request.method, request.url);
        if (request.answerTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            result.error =
                "the answer is longer than " + std::to_string(request.maxAnswerBytes) + " bytes; it was not taken";
            result.tooLarge = true;
            result.body.clear();
            result.body.shrink_to_fit();
            result.status = 0;
        } else if (code != CURLE_OK) {
            result.error = request.errorText[0] != '\0' ? request.errorText : curl_easy_strerror(code);
            result.status = 0;
        } else if (!request.headersComplete) {
            // Nothing says the server finished: the request may not have been taken.
            result.error =
                "the answer ended inside its headers (HTTP status " + std::to_string(result.status) + " read)";
            result.status = 0;
            result.body.clear();
        } else if (result.status < kFirstSuccessStatus || result.status > kLastSuccessStatus) {
            result.error = "HTTP status " + std::to_string(result.status);
        } else {
            result.succeeded = true;
        }
        if (result.succeeded) {
            spdlog::info("{}: {}", what, result.status);
        } else {
            spdlog::warn("{} failed: {}", what, result.error);
        }
        // The completion and result move into the closure handed to HttpClient::answered, which
        // decides when it reaches the main queue.
        onAnswered([completion = std::move(request.completion), result = std::move(result)] {
            if (completion) {
                completion(result);
            }
        });
    }

    std::function<void(std::function<void()>)> onAnswered;
    CURLM* multi = nullptr;
    std::thread thread;
    std::mutex mutex;
    bool stopping = false;
    std::vector<std::unique_ptr<Request>> pending;
    std::vector<std::unique_ptr<Request>> running; // worker thread only
};

namespace {

// These flags outlive any one client, so a shared client made later inherits an earlier stop or
// hold.
std::mutex sharedClientMutex;
bool sharedClientStopped = false;
bool sharedAnswersHeld = false;
// Atomic because it is read without sharedClientMutex.
std::atomic<bool> sharedAnswersAwaited{true};

std::unique_ptr<HttpClient>& sharedClientSlot()
{
    static std::unique_ptr<HttpClient> client;
    return client;
}

} // namespace

// Made lazily under the mutex; after stopSharedClient a new one has no worker, so its requests end
// at once with no answer.
HttpClient& HttpClient::sharedClient()
{
    const std::lock_guard lock(sharedClientMutex);
    auto& client = sharedClientSlot();
    if (!client) {
        client = std::make_unique<HttpClient>();
        if (sharedClientStopped) {
            client->worker.reset();
        }
        if (sharedAnswersHeld) {
            client->holdAnswers();
        }
    }
    return *client;
}

void HttpClient::holdSharedAnswers()
{
    const std::lock_guard lock(sharedClientMutex);
    sharedAnswersHeld = true;
    if (auto& client = sharedClientSlot()) {
        client->holdAnswers();
    }
}

void HttpClient::awaitSharedAnswers(bool await)
{
    sharedAnswersAwaited = await;
}

// Returns how many held answers were queued, or 0 when there is no client or stopped() turned
// true.
std::size_t HttpClient::settleShared(const std::function<bool()>& stopped)
{
    HttpClient* client = nullptr;
    {
        const std::lock_guard lock(sharedClientMutex);
        client = sharedClientSlot().get();
    }
    if (client == nullptr) {
        return 0;
    }
    // Every request gives up within its timeout, so a wait past it only
    // meets a client that is stuck.
    if (!sharedAnswersAwaited) {
        return client->deliverAnswers();
    }
    // The wait allows the client's timeout plus kSettleSeconds, and never less than
    // kSettleSeconds.
    const double bound = std::max(kSettleSeconds, client->getTimeout() + kSettleSeconds);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(bound);
    // Rechecks every kSettleCheckSeconds so stopped() can end the wait early.
    while (!client->waitUntilIdle(kSettleCheckSeconds)) {
        if (stopped && stopped()) {
            return 0;
        }
        if (std::chrono::steady_clock::now() >= giveUp) {
            spdlog::warn("HttpClient: requests still in flight after {} s; game time goes on without their answers",
                         bound);
            // Past the bound the wait ends, and only answers already held are delivered.
            break;
        }
    }
    return client->deliverAnswers();
}

void HttpClient::stopSharedClient()
{
    const std::lock_guard lock(sharedClientMutex);
    // Not under the client's mutex: the worker takes it as it finishes a
    // request, and the reset waits for the worker. Submitting and stopping
    // both happen on the main thread.
    sharedClientStopped = true;
    if (auto& client = sharedClientSlot()) {
        // The reset joins the worker thread before returning.
        client->worker.reset();
    }
}

HttpClient::HttpClient()
    : worker(std::make_unique<Worker>([this](std::function<void()> delivery) { answered(std::move(delivery)); }))
{}

HttpClient::~HttpClient()
{
    // Reset here so the worker thread is joined while the client's mutex, counters and condition
    // variable still exist.
    worker.reset();
}

void HttpClient::get(const std::string& url, Completion completion, std::size_t maxAnswerBytes)
{
    auto request = std::make_unique<Request>();
    request->maxAnswerBytes = maxAnswerBytes;
    request->method = "GET";
    request->url = url;
    request->completion = std::move(completion);
    submit(std::move(request));
}

void HttpClient::postForm(const std::string& url, const Fields& fields, Completion completion,
                          std::size_t maxAnswerBytes)
{
    auto request = std::make_unique<Request>();
    request->maxAnswerBytes = maxAnswerBytes;
    request->method = "POST";
    request->url = url;
    request->body = encodeForm(fields);
    request->completion = std::move(completion);
    submit(std::move(request));
}

void HttpClient::send(const std::string& method, const std::string& url, const Fields& headers, std::string body,
                      Completion completion, std::size_t maxAnswerBytes)
{
    auto request = std::make_unique<Request>();
    request->maxAnswerBytes = maxAnswerBytes;
    request->method = method;
    request->url = url;
    request->headerFields = headers;
    request->body = std::move(body);
    request->completion = std::move(completion);
    submit(std::move(request));
}

void HttpClient::setTimeout(double seconds)
{
    const std::lock_guard lock(mutex);
    // NaN falls back to the default; any other value, infinity included, is clamped into the
    // allowed range.
    timeoutSeconds =
        std::isnan(seconds) ? kDefaultTimeoutSeconds : std::clamp(seconds, kMinTimeoutSeconds, kMaxTimeoutSeconds);
}

double HttpClient::getTimeout() const
{
    const std::lock_guard lock(mutex);
    return timeoutSeconds;
}

long HttpClient::timeoutMilliseconds(double seconds)
{
    if (std::isnan(seconds)) {
        seconds = kDefaultTimeoutSeconds;
    }
    // For example 2.5 s gives 2500 ms when inside the clamp range.
    return std::lround(std::clamp(seconds, kMinTimeoutSeconds, kMaxTimeoutSeconds) * 1000.0);
}

bool HttpClient::waitUntilIdle(double maxSeconds)
{
    std::unique_lock lock(mutex);
    // True when the in-flight count reached zero within maxSeconds.
    return idle.wait_for(lock, std::chrono::duration<double>(maxSeconds), [this] { return inFlight == 0; });
}

void HttpClient::holdAnswers()
{
    const std::lock_guard lock(mutex);
    answersHeld = true;
}

// Swapped under the lock and queued outside it, in arrival order; returns the count queued.
std::size_t HttpClient::deliverAnswers()
{
    std::vector<std::function<void()>> answers;
    {
        const std::lock_guard lock(mutex);
        answers.swap(heldAnswers);
    }
    for (auto& delivery : answers) {
        MainQueue::getSharedInstance().async(std::move(delivery));
    }
    return answers.size();
}

std::uint64_t HttpClient::requestsTaken() const
{
    const std::lock_guard lock(mutex);
    return taken;
}

std::string HttpClient::describeForLog(const std::string& method, const std::string& url)
{
    std::string host = "?";
    std::string path = "/";
    if (CURLU* parsed = curl_url()) {
        if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
            char* part = nullptr;
            if (curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
                host = part;
                curl_free(part);
            }
            if (curl_url_get(parsed, CURLUPART_PATH, &part, 0) == CURLUE_OK) {
                path = part;
                curl_free(part);
            }
        }
        curl_url_cleanup(parsed);
    }
    return method + " " + host + path;
}

std::string HttpClient::bodyForLog(std::string_view body)
{
    // Cut in bytes before escaping, so a long body costs nothing, and never
    // inside a UTF-8 sequence.
    std::size_t cut = std::min(body.size(), kLoggedBodyBytes);
    for (std::size_t back = 0;
         back < 3 && cut < body.size() && cut > 0 && (static_cast<unsigned char>(body[cut]) & 0xC0) == 0x80; ++back) {
        --cut;
    }
    std::string text = Utf8::escapedForLog(body.substr(0, cut), kLoggedBodyBytes);
    // A cut body ends with its full byte count.
    if (cut < body.size()) {
        text += "... (" + std::to_string(body.size()) + " bytes)";
    }
    return text;
}

// Fields are joined in the order they iterate: a=1 and b="x y" give "a=1&b=x%20y".
std::string HttpClient::encodeForm(const Fields& fields)
{
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) {
            body += '&';
        }
        body += percentEncode(name) + '=' + percentEncode(value);
    }
    return body;
}

// The count rises before the worker check, so waitUntilIdle always sees a request before it ends;
// the timeout is fixed at submit time.
void HttpClient::submit(std::unique_ptr<Request> request)
{
    {
        const std::lock_guard lock(mutex);
        ++inFlight;
        ++taken;
        request->timeoutMilliseconds = timeoutMilliseconds(timeoutSeconds);
    }
    // finished() balances the count taken above.
    if (!worker) {
        finished();
        return; // stopped at exit: nothing may log or answer any more
    }
    spdlog::info("{}", describeForLog(request->method, request->url));
    worker->add(std::move(request));
}

// Runs on the worker thread for each finished request.
void HttpClient::answered(std::function<void()> delivery)
{
    {
        std::unique_lock lock(mutex);
        if (answersHeld) {
            heldAnswers.push_back(std::move(delivery));
        } else {
            // Queued before the request leaves the count, so whoever saw the
            // client idle finds the answer on the main queue.
            lock.unlock();
            MainQueue::getSharedInstance().async(std::move(delivery));
            lock.lock();
        }
        // Leaving the count only now means any caller woken as idle already finds this answer held
        // or queued.
        --inFlight;
    }
    idle.notify_all();
}

void HttpClient::finished()
{
    {
        const std::lock_guard lock(mutex);
        --inFlight;
    }
    idle.notify_all();
}

} // namespace quorvane
