#pragma once
// Outgoing HTTP requests (the message queue's GET and form POST) on libcurl.
// One worker thread drives every transfer through a curl multi handle, so a
// frame never waits on the network; each answer is handed to the main queue
// and its completion runs on the main thread. Destroying the client stops
// the worker at once: transfers still running are dropped unanswered.
//
// Only the method, host and path of a request reach the log: queries and
// bodies carry a parent's address. Every request names the largest answer
// its reader takes; a longer one is cut off as it arrives and reported as a
// failure, so a hostile server costs neither memory nor log.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace quorvane {

class HttpClient {
public:
    // What a request came to. `succeeded` for a whole answer (its headers
    // ended, its body as long as it said) of status 200 to 299; any other
    // status, a refusal, a name that does not resolve, a timeout, an answer
    // cut off or longer than its bound is a failure with its reason.
    struct Result {
        bool succeeded = false;
        long status = 0; // 0 when no whole answer came, or it was too long
        std::string body;
        std::string error; // empty on success
        bool tooLarge = false; // the answer passed its bound and was dropped
    };
    using Completion = std::function<void(const Result&)>;
    using Fields = std::vector<std::pair<std::string, std::string>>;

    static constexpr double kDefaultTimeoutSeconds = 30.0;
    // Whatever a caller asks, a request gives up within these (a zero
    // timeout would mean none to curl).
    static constexpr double kMinTimeoutSeconds = 0.001;
    static constexpr double kMaxTimeoutSeconds = 3600.0;
    // The largest answer of a request whose reader names none: the bound of
    // every JSON the game reads from outside (JsonNesting::kMaxFileBytes).
    static constexpr std::size_t kDefaultMaxAnswerBytes = 4u * 1024u * 1024u;
    // How much of an answer's body a log line may show.
    static constexpr std::size_t kLoggedBodyBytes = 200;

    // The game's client, created on first use.
    static HttpClient& sharedClient();
    // Stops the game's client's worker, if it was ever made, before the log
    // closes at exit; later requests are dropped unsent.
    static void stopSharedClient();
    // Headless game time: the game's client holds its answers (see
    // holdAnswers) from now on, and whenever it is made.
    static void holdSharedAnswers();
    // Headless game time, on the main thread between two frames: waits until
    // the game's client has nothing in flight and hands its held answers to
    // the main queue, so the next frame runs them however long the network
    // took; the clock stands still meanwhile. Waits at most
    // max(kSettleSeconds, the timeout + kSettleSeconds) (logged when
    // passed), or until `stopped` answers true (asked every
    // kSettleCheckSeconds: a signal must not wait for a slow server).
    // Answers how many answers it handed over; none at once when the client
    // was never made.
    static std::size_t settleShared(const std::function<bool()>& stopped = {});
    // Whether settleShared waits (the default) or only hands over what has
    // come: a scripted run whose server holds an answer past its end.
    static void awaitSharedAnswers(bool await);
    static constexpr double kSettleCheckSeconds = 0.05;
    static constexpr double kSettleSeconds = 30.0;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Both may be called from any thread; `completion` runs on the main queue.
    // An answer of more than `maxAnswerBytes` fails.
    void get(const std::string& url, Completion completion, std::size_t maxAnswerBytes = kDefaultMaxAnswerBytes);
    // An application/x-www-form-urlencoded body, UTF-8, fields in this order.
    void postForm(const std::string& url, const Fields& fields, Completion completion,
                  std::size_t maxAnswerBytes = kDefaultMaxAnswerBytes);

    // Any method with the given headers and body; with no headers, a POST
    // says its body is a form, as postForm's does.
    void send(const std::string& method, const std::string& url, const Fields& headers, std::string body,
              Completion completion, std::size_t maxAnswerBytes = kDefaultMaxAnswerBytes);

    // Applies to requests started afterwards; a whole request, connection
    // included, must finish within it. Kept within kMinTimeoutSeconds and
    // kMaxTimeoutSeconds; not a number means the default.
    void setTimeout(double seconds);
    double getTimeout() const;
    // The curl timeout of `seconds`, never 0 (no timeout) nor an overflow.
    static long timeoutMilliseconds(double seconds);

    // Blocks until no request is in flight or `maxSeconds` have passed; true
    // when idle. Tests wait on it instead of sleeping.
    bool waitUntilIdle(double maxSeconds);
    // Answers then wait in the client, counted as out of flight, until
    // deliverAnswers() hands them to the main queue in the order they came:
    // which frame runs an answer no longer depends on when it came.
    void holdAnswers();
    std::size_t deliverAnswers();
    // How many requests this client has taken, answered or not: whoever
    // waits for the answers of what a step of the game asked knows by it
    // whether the step asked anything.
    std::uint64_t requestsTaken() const;

    // "GET host/path": what the log may say of a request.
    static std::string describeForLog(const std::string& method, const std::string& url);
    // What a log line may show of an answer's body: its first
    // kLoggedBodyBytes, control characters and stray bytes escaped.
    static std::string bodyForLog(std::string_view body);
    // The form encoding of the fields: every byte but letters, digits and
    // "-._~" as %XX.
    static std::string encodeForm(const Fields& fields);

private:
    struct Request;
    struct Worker;

    void submit(std::unique_ptr<Request> request);
    // One request less in flight; `delivery` runs its completion.
    void answered(std::function<void()> delivery);
    void finished();

    std::unique_ptr<Worker> worker;
    mutable std::mutex mutex;
    std::condition_variable idle;
    int inFlight = 0;
    std::uint64_t taken = 0;
    double timeoutSeconds = kDefaultTimeoutSeconds;
    bool answersHeld = false;
    std::vector<std::function<void()>> heldAnswers;
};

} // namespace quorvane
