#pragma once
// A fake of an outside HTTP service on the loopback, for the tests of the
// HTTP client and of what speaks through it. It records every request and
// answers with the status the test chose, optionally after holding the
// answer (to let a client time out; released early at will and at stop), or streams a long filler body (to let a
// client refuse it) and counts what the connection took of it. Started on a free port of 127.0.0.1
// in its own thread; stopped by its destructor.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace quorvane {

class LoopbackServer {
public:
    struct Received {
        std::string method;
        std::string path;
        std::string query; // the raw query text, undecoded
        std::string contentType;
        std::string body; // the raw body, undecoded
        httplib::Params params; // query or form fields, decoded
    };

    LoopbackServer()
    {
        const auto handler = [this](const httplib::Request& request, const std::string& body,
                                    httplib::Response& response) {
            Received received{request.method,
                              request.path,
                              rawQuery(request.target),
                              request.get_header_value("Content-Type"),
                              body,
                              {}};
            if (request.method == "POST") {
                httplib::detail::parse_query_text(body, received.params);
            } else {
                received.params = request.params;
            }
            int status = 0;
            std::chrono::milliseconds hold{};
            std::uint64_t seen = 0;
            std::string answer;
            std::size_t streamed = 0;
            bool declared = false;
            {
                const std::lock_guard lock(mutex);
                status = answerStatus;
                if (turnMethod.empty() || received.method == turnMethod) {
                    if (turnsTaken < statusesInTurn.size()) {
                        status = statusesInTurn[turnsTaken];
                    }
                    ++turnsTaken;
                }
                requests.push_back(std::move(received));
                hold = holdAnswer;
                seen = releases;
                answer = answerBody;
                streamed = streamBytes;
                declared = declareStreamLength;
            }
            if (hold.count() > 0) {
                std::unique_lock lock(mutex);
                released.wait_for(lock, hold, [this, seen] { return releases != seen; });
            }
            response.status = status;
            if (streamed == 0) {
                response.set_content(answer, "text/xml");
            } else if (declared) {
                response.set_content_provider(streamed, "text/xml",
                                              [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                                  static_cast<void>(offset);
                                                  return streamFiller(length, sink);
                                              });
            } else {
                response.set_chunked_content_provider("text/xml",
                                                      [this, streamed](std::size_t offset, httplib::DataSink& sink) {
                                                          if (offset >= streamed) {
                                                              sink.done();
                                                              return true;
                                                          }
                                                          return streamFiller(streamed - offset, sink);
                                                      });
            }
        };
        server.Get(".*", [handler](const httplib::Request& request, httplib::Response& response) {
            handler(request, request.body, response);
        });
        // Read through a content reader: the library's own form reading
        // refuses bodies over 8 KB, and a report's HTML is larger.
        server.Post(".*",
                    [handler](const httplib::Request& request, httplib::Response& response,
                              const httplib::ContentReader& reader) {
                        std::string body;
                        reader([&body](const char* data, std::size_t length) {
                            body.append(data, length);
                            return true;
                        });
                        handler(request, body, response);
                    });
        // One request a connection: a kept-alive connection would hold the
        // server's stop for its whole idle timeout.
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // stop() before the loop runs would be lost, and the join would hang.
        while (!server.is_running()) {
            std::this_thread::yield();
        }
    }

    ~LoopbackServer() { stop(); }

    // Refuses further connections (the port is closed); answers still held
    // go at once.
    void stop()
    {
        releaseHeldAnswers();
        server.stop();
        if (thread.joinable()) {
            thread.join();
        }
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }

    void answerWith(int status)
    {
        const std::lock_guard lock(mutex);
        answerStatus = status;
    }
    // The statuses of the next requests (of `method` only, when given) in
    // the order they arrive; later ones get answerWith's.
    void answerInTurn(std::vector<int> statuses, std::string method = {})
    {
        const std::lock_guard lock(mutex);
        statusesInTurn = std::move(statuses);
        turnMethod = std::move(method);
        turnsTaken = 0;
    }
    // The status and the body of later answers.
    void answerWith(int status, std::string body)
    {
        const std::lock_guard lock(mutex);
        answerStatus = status;
        answerBody = std::move(body);
    }
    // Later answers carry `bytes` of filler, their length declared in the
    // header or not (chunked, as an endless stream would come).
    void answerWithFiller(int status, std::size_t bytes, bool declareLength)
    {
        const std::lock_guard lock(mutex);
        answerStatus = status;
        streamBytes = bytes;
        declareStreamLength = declareLength;
    }
    // The filler bytes the connections took before they closed.
    std::size_t fillerSent() const { return fillerBytesSent.load(); }
    // Later answers wait this long, or until releaseHeldAnswers(): a test
    // that needs an answer to stay out holds it far longer than any client
    // waits and lets it go when it is done, instead of racing a short hold.
    void holdAnswerFor(std::chrono::milliseconds hold)
    {
        const std::lock_guard lock(mutex);
        holdAnswer = hold;
    }
    // Answers held now go at once, and later ones are not held.
    void releaseHeldAnswers()
    {
        {
            const std::lock_guard lock(mutex);
            holdAnswer = std::chrono::milliseconds{0};
            ++releases;
        }
        released.notify_all();
    }
    std::vector<Received> received() const
    {
        const std::lock_guard lock(mutex);
        return requests;
    }

private:
    static std::string rawQuery(const std::string& target)
    {
        const auto mark = target.find('?');
        return mark == std::string::npos ? std::string() : target.substr(mark + 1);
    }

    // One piece of filler, at most `remaining` bytes; false once the client
    // is gone.
    bool streamFiller(std::size_t remaining, httplib::DataSink& sink)
    {
        static const std::string piece(64 * 1024, 'x');
        const std::size_t length = std::min(piece.size(), remaining);
        if (!sink.write(piece.data(), length)) {
            return false;
        }
        fillerBytesSent += length;
        return true;
    }

    httplib::Server server;
    int port = 0;
    std::thread thread;
    mutable std::mutex mutex;
    std::vector<Received> requests;
    int answerStatus = 200;
    std::vector<int> statusesInTurn;
    std::string turnMethod;
    std::size_t turnsTaken = 0;
    std::string answerBody = "<SendMessageResponse/>";
    std::chrono::milliseconds holdAnswer{0};
    std::condition_variable released;
    std::uint64_t releases = 0;
    std::size_t streamBytes = 0;
    bool declareStreamLength = false;
    std::atomic<std::size_t> fillerBytesSent{0};
};

} // namespace quorvane
