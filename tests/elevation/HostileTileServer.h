#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kestrova::testing {

// What the server does with a request for one path.
struct ScriptedReply {
    enum class Fault {
        none,          // the whole reply
        resetMidBody,  // headers and half the body, then a TCP reset
        closeMidBody,  // headers and half the body, then an orderly close
        stallMidBody,  // headers and half the body, then silence until the server stops
        waitForGate,   // nothing until openGate() (or the server stops), then the whole reply
    };

    int status = 200;
    std::vector<std::uint8_t> body;
    std::string contentType = "application/octet-stream";
    std::string location;  // sent as Location when not empty (redirects)
    Fault fault = Fault::none;

    static ScriptedReply body200(std::vector<std::uint8_t> bytes, Fault fault = Fault::none,
                                 std::string type = "application/octet-stream") {
        ScriptedReply reply;
        reply.body = std::move(bytes);
        reply.fault = fault;
        reply.contentType = std::move(type);
        return reply;
    }
    static ScriptedReply statusOnly(int code) {
        ScriptedReply reply;
        reply.status = code;
        reply.contentType = "text/plain";
        return reply;
    }
    static ScriptedReply redirectTo(std::string target) {
        ScriptedReply reply = statusOnly(302);
        reply.location = std::move(target);
        return reply;
    }
};

// An HTTP/1.1 server on 127.0.0.1 (a free port) that answers each path with a
// scripted reply, including broken ones; unknown paths get 404. Every connection
// is served on its own thread and closed after one reply. Counts the requests per
// path. Thread-safe: a monitor; stop (or destruction) releases every held reply and
// joins all threads.
class HostileTileServer {
public:
    HostileTileServer();
    ~HostileTileServer();
    HostileTileServer(const HostileTileServer&) = delete;
    HostileTileServer& operator=(const HostileTileServer&) = delete;

    // "http://127.0.0.1:<port>/"
    std::string baseURL() const;
    void on(const std::string& path, ScriptedReply reply);
    int requestCount(const std::string& path) const;
    int totalRequestCount() const;
    // Lets every reply held by Fault::waitForGate go.
    void openGate();
    void stop();

private:
    void acceptLoop();
    void serve(int connection);

    int listener_ = -1;
    int port_ = 0;
    std::thread acceptor_;

    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    bool gateOpen_ = false;
    std::map<std::string, ScriptedReply> replies_;
    std::map<std::string, int> requests_;
    std::vector<std::thread> connections_;
};

// A loopback port on which nothing listens (bound, then closed again).
int closedLoopbackPort();

}  // namespace kestrova::testing
