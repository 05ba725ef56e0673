#pragma once
// A fake HTTP service on the loopback that answers every request with the
// same raw bytes and then closes the connection: the way to send an answer
// no HTTP library would, such as a status line whose headers never end.
// It reads each request whole (headers and the body its Content-Length
// names) before answering, so the client meets the answer and not a reset.
// Started on a free port of 127.0.0.1 in its own thread; stopped by its
// destructor.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace quorvane::test {

class RawAnswerServer {
public:
    explicit RawAnswerServer(std::string answer) : answerBytes(std::move(answer))
    {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(listener, kBacklog) != 0
            || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return; // port stays 0: every request fails to connect
        }
        port = ntohs(address.sin_port);
        thread = std::thread([this] { serve(); });
    }

    ~RawAnswerServer()
    {
        stopping = true;
        if (thread.joinable()) {
            thread.join();
        }
        if (listener >= 0) {
            ::close(listener);
        }
    }

    RawAnswerServer(const RawAnswerServer&) = delete;
    RawAnswerServer& operator=(const RawAnswerServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }

    // Every request read so far, head and body as they came.
    std::vector<std::string> received() const
    {
        const std::lock_guard lock(mutex);
        return requests;
    }

private:
    static constexpr int kBacklog = 16;
    static constexpr int kPollMilliseconds = 20;
    // A request that says nothing for this long is answered as it is.
    static constexpr int kReadGiveUpMilliseconds = 2000;

    void serve()
    {
        while (!stopping) {
            pollfd waiting{listener, POLLIN, 0};
            if (::poll(&waiting, 1, kPollMilliseconds) <= 0) {
                continue;
            }
            const int connection = ::accept(listener, nullptr, nullptr);
            if (connection < 0) {
                continue;
            }
            std::string request = readRequest(connection);
            {
                const std::lock_guard lock(mutex);
                requests.push_back(std::move(request));
            }
            for (std::size_t written = 0; written < answerBytes.size();) {
                const ssize_t sent =
                    ::send(connection, answerBytes.data() + written, answerBytes.size() - written, MSG_NOSIGNAL);
                if (sent <= 0) {
                    break;
                }
                written += static_cast<std::size_t>(sent);
            }
            ::shutdown(connection, SHUT_WR);
            ::close(connection);
        }
    }

    static std::string readRequest(int connection)
    {
        std::string text;
        std::size_t wanted = std::string::npos; // the whole request's size, once the head is read
        char buffer[4096];
        while (text.size() < wanted) {
            pollfd readable{connection, POLLIN, 0};
            if (::poll(&readable, 1, kReadGiveUpMilliseconds) <= 0) {
                break;
            }
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) {
                break;
            }
            text.append(buffer, static_cast<std::size_t>(got));
            const auto headEnd = text.find("\r\n\r\n");
            if (wanted == std::string::npos && headEnd != std::string::npos) {
                const std::string head = lowerCase(text.substr(0, headEnd));
                wanted = headEnd + 4 + contentLength(head);
                // A long POST waits for leave to send its body.
                if (head.find("\r\nexpect: 100-continue") != std::string::npos) {
                    static constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
                    ::send(connection, kContinue, sizeof kContinue - 1, MSG_NOSIGNAL);
                }
            }
        }
        return text;
    }

    static std::string lowerCase(std::string text)
    {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    }

    // The body's length a lower-cased request head names.
    static std::size_t contentLength(const std::string& head)
    {
        const std::string name = "\r\ncontent-length:";
        const auto found = head.find(name);
        if (found == std::string::npos) {
            return 0;
        }
        return static_cast<std::size_t>(std::stoul(head.substr(found + name.size())));
    }

    std::string answerBytes;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::thread thread;
    mutable std::mutex mutex;
    std::vector<std::string> requests;
};

} // namespace quorvane::test
