#pragma once

// Small real servers on 127.0.0.1 for the client's tests: an HTTP(S) server
// (cpp-httplib) on a free port running in its own thread, a port that refuses
// connections, and a socket that accepts connections and never answers.

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/WebRequestService.h"
#include "game/server/Network.h"
#include "game/server/ZvlFW.h"

namespace testsupport {

class LoopbackServer {
public:
    LoopbackServer() : server_(std::make_unique<httplib::Server>()) { configure(); }
    LoopbackServer(const std::string& certFile, const std::string& keyFile)
        : server_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())) {
        configure();
    }
    ~LoopbackServer() { stop(); }

    httplib::Server& http() { return *server_; }

    // Binds to a free loopback port and serves in a thread.
    int start() {
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return port_;
    }
    void stop() {
        if (thread_.joinable()) {
            server_->stop();
            thread_.join();
        }
    }
    int port() const { return port_; }
    std::string base(const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + "/";
    }

private:
    // One request per connection: a client's pooled connection must not keep
    // a worker waiting when the test stops the server.
    void configure() { server_->set_keep_alive_max_count(1); }

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

// A listening socket on a free loopback port. With accept() never called the
// kernel still completes connections (backlog), so a client connects and then
// waits for an answer that never comes. connections() counts them by
// accepting in a thread and holding them open.
class SilentSocket {
public:
    explicit SilentSocket(bool listen = true) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        if (listen) {
            ::listen(fd_, 64);
            thread_ = std::thread([this] {
                while (true) {
                    int c = ::accept(fd_, nullptr, nullptr);
                    if (c < 0 || stopping_) {
                        if (c >= 0)
                            ::close(c);
                        break;
                    }
                    accepted_.push_back(c);
                    ++count_;
                }
            });
        }
    }
    // A port that refuses: bound but not listening, closed at once.
    static int refusedPort() {
        SilentSocket s(false);
        int port = s.port_;
        return port;
    }
    ~SilentSocket() {
        stopping_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable())
            thread_.join();
        for (int c : accepted_)
            ::close(c);
        ::close(fd_);
    }
    int port() const { return port_; }
    int connections() const { return count_; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::vector<int> accepted_;
    std::atomic<int> count_{0};
    std::atomic<bool> stopping_{false};
};

// Runs frames (web requests, host routines; the clock does not move) until
// `done` holds or `limit` passes. Returns done().
inline bool pumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(15)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        engine::WebRequestService::instance().wait(std::chrono::milliseconds(5));
        ZorvelFW::Network::host().Update(0.0f);
    }
    return true;
}

// Runs frames for `span` whatever happens (to see that nothing more arrives).
inline void pumpFor(std::chrono::milliseconds span) {
    pumpUntil([] { return false; }, span);
}

}  // namespace testsupport
