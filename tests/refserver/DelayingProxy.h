#pragma once

// A loopback HTTP proxy in front of the reference server that holds back the
// answer to the first copy of chosen requests until the client has sent the
// same request again: the network of an unlucky player, whose request
// arrives but whose answer comes later than the client's time-out. One
// request at a time per connection, bodies by Content-Length.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace refserver::test {

class DelayingProxy {
public:
    // Holds back the first answer to every request whose target contains one
    // of `delayed` (such as "act=save4").
    DelayingProxy(int serverPort, std::vector<std::string> delayed)
        : serverPort_(serverPort), delayed_(std::move(delayed)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 64);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~DelayingProxy() {
        stop_ = true;
        changed_.notify_all();
        acceptor_.join();
        for (auto& t : connections_)
            t.join();
        ::close(listener_);
    }

    int port() const { return port_; }
    // How many copies of requests whose target contains `part` passed through.
    int copies(const std::string& part) {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& [target, count] : seen_)
            n += target.find(part) != std::string::npos ? count : 0;
        return n;
    }

private:
    static bool readable(int fd, int ms) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }
    // One HTTP message (head and Content-Length body) from `fd`, buffering
    // what follows it in `rest`.
    std::optional<std::string> readMessage(int fd, std::string& rest) {
        std::string data = std::move(rest);
        rest.clear();
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!stop_ && std::chrono::steady_clock::now() < until) {
            auto end = data.find("\r\n\r\n");
            if (end != std::string::npos) {
                std::size_t length = 0;
                std::string head = data.substr(0, end);
                for (const char* name : {"\r\nContent-Length: ", "\r\ncontent-length: "}) {
                    if (auto at = head.find(name); at != std::string::npos)
                        length = std::stoul(head.substr(at + std::string(name).size()));
                }
                if (data.size() >= end + 4 + length) {
                    rest = data.substr(end + 4 + length);
                    return data.substr(0, end + 4 + length);
                }
            }
            if (!readable(fd, 50))
                continue;
            char buffer[65536];
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return std::nullopt;
            data.append(buffer, static_cast<std::size_t>(n));
        }
        return std::nullopt;
    }
    static void sendAll(int fd, const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += static_cast<std::size_t>(n);
        }
    }

    void acceptLoop() {
        while (!stop_) {
            if (!readable(listener_, 50))
                continue;
            int client = ::accept(listener_, nullptr, nullptr);
            if (client >= 0)
                connections_.emplace_back([this, client] { relay(client); });
        }
    }

    void relay(int client) {
        int upstream = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(serverPort_));
        inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
        if (::connect(upstream, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            std::string fromClient, fromServer;
            while (auto request = readMessage(client, fromClient)) {
                std::string target = request->substr(0, request->find("\r\n"));
                sendAll(upstream, *request);
                auto answer = readMessage(upstream, fromServer);
                if (!answer)
                    break;
                bool hold = false;
                {
                    std::unique_lock lock(mutex_);
                    int copy = ++seen_[target];
                    changed_.notify_all();
                    for (const auto& part : delayed_)
                        hold = hold || (copy == 1 && target.find(part) != std::string::npos);
                    if (hold) {
                        // Answer only once the client has given up and sent it again.
                        changed_.wait_for(lock, std::chrono::seconds(10),
                                          [&] { return stop_ || seen_[target] > 1; });
                    }
                }
                sendAll(client, *answer);
                if (hold)
                    break;  // the client has closed this connection long ago
            }
        }
        ::close(upstream);
        ::close(client);
    }

    int serverPort_;
    std::vector<std::string> delayed_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, int> seen_;
    std::thread acceptor_;
    std::vector<std::thread> connections_;
};

}  // namespace refserver::test
