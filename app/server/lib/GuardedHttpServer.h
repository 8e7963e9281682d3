#pragma once

// The HTTP server with the connection limits the library leaves out. Every
// request must arrive whole within a deadline (its head within
// `headerTimeout` of its first wait; a handler gives the body and the answer
// time of their own through allowTime()), so a client that trickles bytes
// holds a worker for seconds, not for as long as it likes; each address may
// hold only `perAddress` connections at once; and the pool has enough
// workers that a few slow clients leave the rest answering.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace refserver {

struct ConnectionLimits {
    std::chrono::milliseconds headerTimeout{10'000};  // the request line and headers
    std::size_t perAddress = 16;                      // connections served at once per address
    std::size_t workers = 64;                         // threads serving connections
};

class GuardedHttpServer : public httplib::Server {
public:
    explicit GuardedHttpServer(ConnectionLimits limits);

    // From a handler: the request being handled on this thread may take `more`
    // from now to finish (read its body, write its answer).
    static void allowTime(std::chrono::milliseconds more);

    // After binding: lets `backlog` connections wait to be accepted. The
    // library listens with a queue of 5, and connections beyond it are
    // dropped by the kernel, which the client retries a second later.
    void widenBacklog(int backlog);

    // Connections being served now (for tests and the load benchmark).
    std::size_t openConnections() const;

private:
    bool process_and_close_socket(socket_t sock) override;
    bool admit(const std::string& address);
    void release(const std::string& address);

    ConnectionLimits limits_;
    mutable std::mutex mutex_;
    std::map<std::string, std::size_t> perAddress_;
    std::size_t open_ = 0;
};

}  // namespace refserver
