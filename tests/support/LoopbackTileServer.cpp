/*
 * Answers HTTP requests on the loopback interface from scripts, with faults on demand.
 * acceptLoop() gives each connection its own thread in serve(), which reads the request head,
 * takes a response from nextResponse() and writes it with sendAll(), in whole, in half or byte by
 * byte. One mutex guards the scripts, counters, flags and connection lists, and one condition
 * variable ends the waits for the gate, for pauses and for shutdown. stop() sets its flag before
 * it shuts the sockets, because the woken threads look at that flag to decide whether to leave.
 */
#include "support/LoopbackTileServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace kestrova::testing {

namespace {

using BodyFault = ScriptedResponse::BodyFault;

int boundLoopbackSocket() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which portOf() reads back after the bind.
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("bind to 127.0.0.1 failed");
    }
    return fd;
}

int portOf(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// send() may take fewer bytes than offered, so the loop goes on from where it stopped.
// MSG_NOSIGNAL turns a client that hung up into a false result; without it SIGPIPE could end the
// whole test process.
bool sendAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t sent = ::send(fd, bytes, size, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// The request's header block, or empty when the client went away first.
std::string readRequestHead(int fd) {
    std::string request;
    char buffer[4096];
    // The head may arrive in several pieces, so reading goes on until the blank line. A head that
    // reaches 65536 bytes without one is returned as it stands.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) return {};
        request.append(buffer, static_cast<std::size_t>(got));
    }
    return request;
}

// The request line's path without its leading "/".
std::string pathOf(const std::string& head) {
    // "GET /N36/N36W119.hgt.gz HTTP/1.1" has its spaces at 3 and 23, which gives
    // "N36/N36W119.hgt.gz", the form that script() uses as key.
    const auto start = head.find(' ');
    const auto end = head.find(' ', start + 1);
    if (start == std::string::npos || end == std::string::npos) return {};
    const std::string path = head.substr(start + 1, end - start - 1);
    return path.starts_with('/') ? path.substr(1) : path;
}

std::string lowercase(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string headerValue(const std::string& head, const std::string& name) {
    const std::string lowered = lowercase(head);
    // The leading line break ties the match to the start of a header line, so the name inside
    // another header's value doesn't count. Only the search uses the lowered copy; the value is
    // cut from the original and keeps its case.
    const auto at = lowered.find("\r\n" + lowercase(name) + ":");
    if (at == std::string::npos) return {};
    auto start = at + name.size() + 3;
    while (start < head.size() && head[start] == ' ') ++start;
    return head.substr(start, head.find("\r\n", start) - start);
}

std::string reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

std::string headerBlock(const ScriptedResponse& response) {
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + reasonPhrase(response.status) + "\r\n";
    head += "Content-Type: " + response.contentType + "\r\n";
    // The length is that of the whole body even when serve() sends less, which is how the client
    // can tell that a body was cut short.
    head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    if (!response.location.empty()) head += "Location: " + response.location + "\r\n";
    head += "Connection: close\r\n\r\n";
    return head;
}

bool sendsHalfTheBody(BodyFault fault) {
    return fault == BodyFault::truncated || fault == BodyFault::resetMidBody || fault == BodyFault::stallMidBody;
}

}  // namespace

LoopbackTileServer::LoopbackTileServer() {
    listener_ = boundLoopbackSocket();
    if (::listen(listener_, 128) != 0) {
        ::close(listener_);
        throw std::runtime_error("listen failed");
    }
    port_ = portOf(listener_);
    // The thread starts last, when the socket is listening and port_ is set. Clients can connect
    // as soon as the constructor returns, since the kernel queues them until they are accepted.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackTileServer::~LoopbackTileServer() { stop(); }

std::string LoopbackTileServer::baseURL() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void LoopbackTileServer::script(const std::string& path, std::vector<ScriptedResponse> responses) {
    const std::lock_guard lock(mutex_);
    // This replaces what was left of an earlier script for the path; its request count stays.
    scripts_[path] = std::deque<ScriptedResponse>(std::make_move_iterator(responses.begin()),
                                                  std::make_move_iterator(responses.end()));
}

void LoopbackTileServer::script(const std::string& path, ScriptedResponse response) {
    std::vector<ScriptedResponse> one;
    one.push_back(std::move(response));
    script(path, std::move(one));
}

int LoopbackTileServer::requestCount(const std::string& path) const {
    const std::lock_guard lock(mutex_);
    const auto found = requestCounts_.find(path);
    return found == requestCounts_.end() ? 0 : found->second;
}

int LoopbackTileServer::totalRequestCount() const {
    const std::lock_guard lock(mutex_);
    int total = 0;
    for (const auto& [path, count] : requestCounts_) total += count;
    return total;
}

std::string LoopbackTileServer::lastUserAgent() const {
    const std::lock_guard lock(mutex_);
    return lastUserAgent_;
}

void LoopbackTileServer::openGate() {
    const std::lock_guard lock(mutex_);
    // The flag changes under the mutex so that a thread between checking it and going to sleep
    // can't miss the notification.
    gateOpen_ = true;
    released_.notify_all();
}

void LoopbackTileServer::stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        released_.notify_all();
        // Wakes connections still waiting for a request that will never come.
        for (const int connection : openConnections_) ::shutdown(connection, SHUT_RDWR);
    }
    ::shutdown(listener_, SHUT_RDWR);
    // Once the acceptor has ended, no more threads can be added to connections_, so the swap below
    // takes them all.
    acceptor_.join();
    ::close(listener_);
    std::vector<std::thread> connections;
    {
        const std::lock_guard lock(mutex_);
        connections.swap(connections_);
    }
    // Joined without the mutex: serve() needs it to finish, so holding it here would deadlock.
    for (auto& connection : connections) connection.join();
}

void LoopbackTileServer::acceptLoop() {
    for (;;) {
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        // Taken only after accept4() returns, since holding it during that blocking call would
        // stall every request and stop() too.
        const std::lock_guard lock(mutex_);
        if (stopping_) {
            if (connection >= 0) ::close(connection);
            return;
        }
        if (connection < 0) continue;
        // Registered before its thread starts, so stop() can find and wake a connection that is
        // still waiting for its request.
        openConnections_.insert(connection);
        connections_.emplace_back([this, connection] { serve(connection); });
    }
}

void LoopbackTileServer::serve(int connection) {
    const std::string head = readRequestHead(connection);
    ScriptedResponse response;
    // With an empty head the response keeps its defaults, so nothing is sent and the connection
    // gets an orderly close.
    bool proceed = !head.empty();
    if (proceed) {
        response = nextResponse(pathOf(head), headerValue(head, "User-Agent"));
        proceed = pauseUnlessStopping(response.delay);
    }
    if (proceed && response.fault == BodyFault::waitForGate) {
        std::unique_lock lock(mutex_);
        released_.wait(lock, [this] { return gateOpen_ || stopping_; });
    }
    if (proceed) {
        const std::string header = headerBlock(response);
        // Half rounds down: a body of 5 bytes sends 2. A drip sends none here, as the loop below
        // sends its bytes one at a time.
        const std::size_t bodyBytes = sendsHalfTheBody(response.fault) ? response.body.size() / 2
                                      : response.fault == BodyFault::drip ? 0
                                                                          : response.body.size();
        proceed = sendAll(connection, header.data(), header.size()) &&
                  sendAll(connection, response.body.data(), bodyBytes);
    }
    if (proceed && response.fault == BodyFault::drip) {
        for (const std::uint8_t byte : response.body) {
            if (!sendAll(connection, &byte, 1) || !pauseUnlessStopping(response.dripInterval)) break;
        }
    }
    if (proceed && response.fault == BodyFault::stallMidBody) {
        std::unique_lock lock(mutex_);
        released_.wait(lock, [this] { return stopping_; });
    }
    if (response.fault == BodyFault::resetMidBody) {
        // Closing with a zero linger time sends RST instead of FIN.
        const linger abort{1, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    } else {
        ::shutdown(connection, SHUT_WR);
    }
    // Erasing and closing happen under one lock, so stop() can't shut down a descriptor number
    // that was closed here and reused elsewhere.
    const std::lock_guard lock(mutex_);
    openConnections_.erase(connection);
    ::close(connection);
}

ScriptedResponse LoopbackTileServer::nextResponse(const std::string& path, const std::string& userAgent) {
    const std::lock_guard lock(mutex_);
    // Requests for unscripted paths count too, and the count rises before any delay or gate.
    ++requestCounts_[path];
    lastUserAgent_ = userAgent;
    const auto found = scripts_.find(path);
    if (found == scripts_.end() || found->second.empty()) return ScriptedResponse::statusOnly(404);
    ScriptedResponse next = found->second.front();
    // The last response stays in the queue: a script of 500 then 200 answers 500, 200, 200 and so
    // on.
    if (found->second.size() > 1) found->second.pop_front();
    return next;
}

bool LoopbackTileServer::pauseUnlessStopping(std::chrono::milliseconds pause) {
    std::unique_lock lock(mutex_);
    // wait_for() returns the predicate's value, true when stopping, hence the negation. A
    // notification from openGate() doesn't cut the pause short, because the predicate is still
    // false.
    return !released_.wait_for(lock, pause, [this] { return stopping_; });
}

int closedLoopbackPort() {
    const int fd = boundLoopbackSocket();
    const int port = portOf(fd);
    ::close(fd);
    return port;
}

}  // namespace kestrova::testing
