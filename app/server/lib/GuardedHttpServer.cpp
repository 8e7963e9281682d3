/*
 * Serves each accepted connection on one pool thread, from admission to close.
 * process_and_close_socket counts the connection against its peer address, wraps the socket in a
 * DeadlineStream and passes that to the library's request processing once per request. The
 * stream's deadline moves with the stage: none while idle, the header limit once bytes are there,
 * then whatever a handler sets through allowTime, which finds the stream by a thread-local
 * pointer. The mutex guards only the connection counts, as a stream is used by its own thread
 * alone.
 */
#include "app/server/lib/GuardedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace refserver {
namespace {

using SteadyClock = std::chrono::steady_clock;
// How often a wait looks at the deadline and at the server stopping.
constexpr auto kSlice = std::chrono::milliseconds(100);

// An address that is neither IPv4 nor IPv6 gives an empty text and leaves `port` untouched.
std::string addressText(const sockaddr_storage& addr, int* port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        const auto& in = reinterpret_cast<const sockaddr_in&>(addr);
        inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
        if (port != nullptr)
            *port = ntohs(in.sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto& in6 = reinterpret_cast<const sockaddr_in6&>(addr);
        inet_ntop(AF_INET6, &in6.sin6_addr, text, sizeof text);
        if (port != nullptr)
            *port = ntohs(in6.sin6_port);
    }
    return text;
}

// When the peer cannot be read the result is empty, so such connections share one entry in the
// per-address counts.
std::string peerOf(int sock, int* port = nullptr) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (getpeername(sock, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return {};
    return addressText(addr, port);
}

// A socket stream whose every wait ends at the request's deadline. It reads
// through a small buffer, as the library's parser takes the head a byte at a
// time.
class DeadlineStream final : public httplib::Stream {
public:
    DeadlineStream(int sock, const std::atomic<socket_t>& listener, time_t readSec, time_t writeSec)
        : sock_(sock),
          listener_(listener),
          readTimeout_(std::chrono::seconds(readSec)),
          writeTimeout_(std::chrono::seconds(writeSec)) {}

    void setDeadline(SteadyClock::time_point at) { deadline_ = at; }
    bool hasBuffered() const { return offset_ < filled_; }

    // Waits up to `limit` (and never past the deadline) for `events`.
    bool wait(short events, std::chrono::milliseconds limit) const {
        auto until = std::min(SteadyClock::now() + limit, deadline_);
        // `listener_` refers to the server's own socket variable, so polling in short slices
        // notices a stop. A 5 s wait is about 50 polls of 100 ms, and a stop ends it after roughly
        // one slice.
        while (listener_ != INVALID_SOCKET) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - SteadyClock::now());
            if (left.count() <= 0)
                return false;
            pollfd p{sock_, events, 0};
            int n = ::poll(&p, 1, static_cast<int>(std::min(left, kSlice).count()));
            // A hang-up or socket error counts as ready, so that the recv or send that follows
            // reports it at once instead of the wait running to its limit.
            if (n > 0)
                return (p.revents & (events | POLLHUP | POLLERR)) != 0;
            if (n < 0 && errno != EINTR)
                return false;
        }
        return false;
    }

    bool is_readable() const override { return hasBuffered() || wait(POLLIN, readTimeout_); }
    bool is_writable() const override { return wait(POLLOUT, writeTimeout_); }

    ssize_t read(char* ptr, size_t size) override {
        if (!hasBuffered()) {
            if (!is_readable())
                return -1;
            ssize_t n;
            do {
                n = ::recv(sock_, buffer_, sizeof buffer_, 0);
            } while (n < 0 && errno == EINTR);
            // 0 is the peer's orderly close and goes to the caller as it is; the offsets are left
            // alone, so the buffer still counts as empty.
            if (n <= 0)
                return n;
            offset_ = 0;
            filled_ = static_cast<std::size_t>(n);
        }
        // May hand out less than `size`, and the rest stays for the next call: of 300 bytes
        // received, a read of 1 leaves 299 buffered.
        std::size_t n = std::min(size, filled_ - offset_);
        std::memcpy(ptr, buffer_ + offset_, n);
        offset_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable())
            return -1;
        ssize_t n;
        do {
            // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise
            // SIGPIPE, which by default ends the whole process.
            n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        return n;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = peerOf(sock_, &port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        if (getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            ip = addressText(addr, &port);
    }
    socket_t socket() const override { return sock_; }

private:
    int sock_;
    const std::atomic<socket_t>& listener_;
    std::chrono::milliseconds readTimeout_;
    std::chrono::milliseconds writeTimeout_;
    SteadyClock::time_point deadline_ = SteadyClock::time_point::max();
    char buffer_[4096];
    std::size_t offset_ = 0;
    std::size_t filled_ = 0;
};

// Links the static allowTime to the connection this thread is serving; null between connections.
thread_local DeadlineStream* t_current = nullptr;

}  // namespace

GuardedHttpServer::GuardedHttpServer(ConnectionLimits limits) : limits_(limits) {
    // A pool of zero threads would accept connections and serve none, so at least one is kept.
    std::size_t workers = std::max<std::size_t>(1, limits_.workers);
    // The library owns and deletes the queue it is given.
    new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
}

// Replaces the deadline instead of extending it: with 3 s left, a call with 30 s leaves 30 s, not
// 33. On a thread that is serving no connection it does nothing.
void GuardedHttpServer::allowTime(std::chrono::milliseconds more) {
    if (t_current != nullptr)
        t_current->setDeadline(SteadyClock::now() + more);
}

void GuardedHttpServer::widenBacklog(int backlog) {
    // listen() on a listening socket only changes its queue length.
    if (svr_sock_ != INVALID_SOCKET)
        ::listen(svr_sock_, backlog);
}

std::size_t GuardedHttpServer::openConnections() const {
    std::lock_guard lock(mutex_);
    return open_;
}

bool GuardedHttpServer::admit(const std::string& address) {
    std::lock_guard lock(mutex_);
    std::size_t& count = perAddress_[address];
    // With a limit of 16, the 17th connection finds a count of 16 and is refused. The count is 0
    // here only when the limit itself is 0; the entry that the lookup just created is then
    // removed, so refused addresses do not pile up in the map.
    if (count >= limits_.perAddress) {
        if (count == 0)
            perAddress_.erase(address);
        return false;
    }
    ++count;
    ++open_;
    return true;
}

// Must run exactly once for each successful admit, with the same address text, or the counts
// drift. Dropping entries at zero keeps the map no larger than the set of connected addresses.
void GuardedHttpServer::release(const std::string& address) {
    std::lock_guard lock(mutex_);
    auto it = perAddress_.find(address);
    if (it != perAddress_.end() && --it->second == 0)
        perAddress_.erase(it);
    --open_;
}

bool GuardedHttpServer::process_and_close_socket(socket_t sock) {
    // Read once and kept for release, because the peer's address may no longer be available after
    // it disconnects.
    const std::string address = peerOf(sock);
    bool ret = false;
    if (admit(address)) {
        DeadlineStream stream(sock, svr_sock_, read_timeout_sec_, write_timeout_sec_);
        t_current = &stream;
        for (std::size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET;
             --left) {
            // An idle kept-alive connection may wait this long for its next request.
            stream.setDeadline(SteadyClock::time_point::max());
            // Bytes of the next request may have come in with the previous one. They sit in the
            // stream's buffer, where poll cannot see them, so the buffer is checked first.
            if (!stream.hasBuffered() &&
                !stream.wait(POLLIN, std::chrono::seconds(keep_alive_timeout_sec_)))
                break;
            // The header limit starts only now, so the idle time before a request does not count
            // against it.
            stream.setDeadline(SteadyClock::now() + limits_.headerTimeout);
            bool closed = false;
            // On the last permitted request, `left == 1` tells the library to close the connection
            // after answering.
            ret = process_request(stream, left == 1, closed, nullptr);
            if (!ret || closed)
                break;
        }
        // Cleared while the stream still exists, since the pointer would dangle once this block
        // ends.
        t_current = nullptr;
        release(address);
    } else {
        // A refused client gets no HTTP answer, only a closed connection.
        engine::Log::warning("server: refused a connection from " + address +
                             ": too many open from that address");
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ret;
}

}  // namespace refserver
