/*
 * A small HTTP server on the loopback interface that answers each path with a scripted reply and
 * can hold, cut, reset or stall it. One thread accepts connections and starts another for each,
 * which reads one request, counts it, copies its reply and sends it. One mutex guards the replies,
 * counts, connection list and flags; a condition variable wakes held connections when the gate
 * opens or the server stops.
 */
#include "HostileTileServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace kestrova::testing {

namespace {

// Port 0 lets the kernel choose a free port, so servers can run side by side. The caller owns the
// returned descriptor.
int boundLoopbackSocket() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("bind to 127.0.0.1 failed");
    }
    return fd;
}

// Asks the socket for its port, since the number is not known until the kernel has bound it.
int portOf(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

bool sendAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // A send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that
        // has hung up into an error return; otherwise SIGPIPE could end the test process.
        const ssize_t sent = ::send(fd, bytes, size, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// The path of the request line, once the whole header block has arrived.
std::string readRequestPath(int fd) {
    std::string request;
    char buffer[4096];
    // Searches everything received so far, because the blank line may be split between two reads.
    // The size limit ends the loop for a client that never sends one.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) return {};
        request.append(buffer, static_cast<std::size_t>(got));
    }
    const auto start = request.find(' ');
    const auto end = request.find(' ', start + 1);
    if (start == std::string::npos || end == std::string::npos) return {};
    // The leading slash is kept: "GET /a.gz HTTP/1.1" gives "/a.gz". Paths given to on() and
    // requestCount() need it as well.
    return request.substr(start + 1, end - start - 1);
}

std::string reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

std::string headerBlock(const ScriptedReply& reply) {
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonPhrase(reply.status) + "\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    // States the full length even when half the body will be sent, which is how a client can tell
    // that the transfer broke off.
    head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    if (!reply.location.empty()) head += "Location: " + reply.location + "\r\n";
    head += "Connection: close\r\n\r\n";
    return head;
}

}  // namespace

HostileTileServer::HostileTileServer() {
    listener_ = boundLoopbackSocket();
    if (::listen(listener_, 64) != 0) {
        ::close(listener_);
        throw std::runtime_error("listen failed");
    }
    port_ = portOf(listener_);
    // Started last, because the thread uses the listening socket at once.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

HostileTileServer::~HostileTileServer() { stop(); }

std::string HostileTileServer::baseURL() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

// Replaces any earlier reply for the path. A request already being served keeps the copy it took.
void HostileTileServer::on(const std::string& path, ScriptedReply reply) {
    const std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
}

int HostileTileServer::requestCount(const std::string& path) const {
    const std::lock_guard lock(mutex_);
    const auto found = requests_.find(path);
    return found == requests_.end() ? 0 : found->second;
}

int HostileTileServer::totalRequestCount() const {
    const std::lock_guard lock(mutex_);
    int total = 0;
    for (const auto& entry : requests_) total += entry.second;
    return total;
}

// The gate stays open, so replies scripted to wait for it later go straight through.
void HostileTileServer::openGate() {
    const std::lock_guard lock(mutex_);
    gateOpen_ = true;
    released_.notify_all();
}

// The order matters: the flag is set first, the shutdown then wakes the blocked accept, and the
// socket is closed after the accepting thread has ended. A second call returns at once, so the
// destructor may follow an explicit stop.
void HostileTileServer::stop() {
    {
        const std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
        released_.notify_all();
    }
    ::shutdown(listener_, SHUT_RDWR);
    acceptor_.join();
    ::close(listener_);
    // With the accepting thread gone the list no longer grows. It is moved out so the joins run
    // without the mutex, which the connection threads need in order to finish.
    std::vector<std::thread> connections;
    {
        const std::lock_guard lock(mutex_);
        connections.swap(connections_);
    }
    for (auto& connection : connections) connection.join();
}

void HostileTileServer::acceptLoop() {
    for (;;) {
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        const std::lock_guard lock(mutex_);
        // Checked under the mutex after accept returns, so a connection arriving during the stop
        // is closed instead of getting a thread.
        if (stopping_) {
            if (connection >= 0) ::close(connection);
            return;
        }
        if (connection < 0) continue;
        connections_.emplace_back([this, connection] { serve(connection); });
    }
}

void HostileTileServer::serve(int connection) {
    const std::string path = readRequestPath(connection);
    ScriptedReply reply;
    {
        const std::lock_guard lock(mutex_);
        // Counted before any waiting, so a test can see that a request has arrived while its reply
        // is still held.
        ++requests_[path];
        const auto found = replies_.find(path);
        if (found != replies_.end()) reply = found->second;
        else reply = ScriptedReply::statusOnly(404);
    }
    using Fault = ScriptedReply::Fault;
    if (reply.fault == Fault::waitForGate) {
        std::unique_lock lock(mutex_);
        released_.wait(lock, [this] { return gateOpen_ || stopping_; });
    }
    const std::string head = headerBlock(reply);
    // A broken reply sends half its body, rounded down: 500 of 1001 bytes.
    const bool broken = reply.fault == Fault::resetMidBody || reply.fault == Fault::closeMidBody ||
                        reply.fault == Fault::stallMidBody;
    const std::size_t bodyBytes = broken ? reply.body.size() / 2 : reply.body.size();
    if (sendAll(connection, head.data(), head.size())) sendAll(connection, reply.body.data(), bodyBytes);

    if (reply.fault == Fault::stallMidBody) {
        std::unique_lock lock(mutex_);
        // Opening the gate does not end a stall; the connection stays open and silent until the
        // server stops.
        released_.wait(lock, [this] { return stopping_; });
    }
    if (reply.fault == Fault::resetMidBody) {
        // Closing with a zero linger time sends RST instead of FIN.
        const linger abort{1, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    } else {
        ::shutdown(connection, SHUT_WR);
    }
    ::close(connection);
}

// The socket is bound but never listens, so connecting to its port is refused as long as nothing
// else takes the number after the close.
int closedLoopbackPort() {
    const int fd = boundLoopbackSocket();
    const int port = portOf(fd);
    ::close(fd);
    return port;
}

}  // namespace kestrova::testing
