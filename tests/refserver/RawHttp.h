#pragma once

// HTTP by hand over a loopback socket whose source address the test picks
// (127.0.0.2, 127.0.0.3, ... are loopback too): for requests that must come
// from another address, bodies that stop half-way and clients that trickle.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>

namespace refserver::test {

class RawConnection {
public:
    // Connects to 127.0.0.1:port from `from` (any free port).
    RawConnection(int port, const std::string& from = "127.0.0.1") {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from.c_str(), &local.sin_addr);
        sockaddr_in remote{};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(static_cast<std::uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
            ::connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
            close();
        }
    }
    ~RawConnection() { close(); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return fd_ >= 0; }
    bool send(const std::string& bytes) {
        return fd_ >= 0 && ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
                               static_cast<ssize_t>(bytes.size());
    }
    // Ends the sending side: the server sees the end of the request's bytes.
    void finishSending() {
        if (fd_ >= 0)
            ::shutdown(fd_, SHUT_WR);
    }
    // Everything the server sends until it closes, or nullopt when it has not
    // closed within `limit`.
    std::optional<std::string> readUntilClosed(std::chrono::milliseconds limit) {
        std::string out;
        auto until = std::chrono::steady_clock::now() + limit;
        while (fd_ >= 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                continue;
            char buffer[4096];
            ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0)
                return out;
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }
    void close() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    // The status of a raw answer ("HTTP/1.1 200 OK..."), 0 when there is none.
    static int statusOf(const std::string& answer) {
        if (answer.rfind("HTTP/1.", 0) != 0 || answer.size() < 12)
            return 0;
        return std::stoi(answer.substr(9, 3));
    }
    static std::string bodyOf(const std::string& answer) {
        auto end = answer.find("\r\n\r\n");
        return end == std::string::npos ? std::string() : answer.substr(end + 4);
    }
    // A whole POST request that closes the connection after its answer.
    static std::string post(const std::string& target, const std::string& body,
                            std::optional<std::size_t> announced = std::nullopt) {
        return "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
               "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
               std::to_string(announced.value_or(body.size())) + "\r\n\r\n" + body;
    }

private:
    int fd_ = -1;
};

}  // namespace refserver::test
