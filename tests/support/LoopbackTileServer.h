#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace kestrova::testing {

// One scripted answer of the loopback tile server, well-behaved or broken.
struct ScriptedResponse {
    enum class BodyFault {
        none,
        truncated,     // announces the full length, sends half, then an orderly close
        resetMidBody,  // announces the full length, sends half, then a TCP reset
        stallMidBody,  // announces the full length, sends half, then nothing until the server stops
        waitForGate,   // nothing until openGate() (or the server stops), then the whole answer
        drip,          // announces the full length, then one byte every dripInterval
    };

    int status = 200;
    std::vector<std::uint8_t> body;
    std::chrono::milliseconds delay{0};  // pause before answering
    BodyFault fault = BodyFault::none;
    std::string location;  // sent as a Location header when not empty (redirects)
    std::string contentType = "application/octet-stream";
    std::chrono::milliseconds dripInterval{100};

    static ScriptedResponse body200(std::vector<std::uint8_t> bytes, BodyFault fault = BodyFault::none,
                                    std::string type = "application/octet-stream") {
        ScriptedResponse response;
        response.body = std::move(bytes);
        response.fault = fault;
        response.contentType = std::move(type);
        return response;
    }
    static ScriptedResponse statusOnly(int code) {
        ScriptedResponse response;
        response.status = code;
        response.contentType = "text/plain";
        return response;
    }
    static ScriptedResponse redirectTo(std::string target) {
        ScriptedResponse response = statusOnly(302);
        response.location = std::move(target);
        return response;
    }
};

// An HTTP/1.1 tile server on 127.0.0.1 (a free port), started by the constructor
// and stopped by the destructor. Paths are relative to baseURL(), e.g.
// "N36/N36W119.hgt.gz"; an unscripted path answers 404. Every connection is served
// on its own thread and closed after one answer. Thread-safe: a monitor; scripts and
// counters may be used while requests are served, and stopping releases every held
// or dripping answer and joins all threads.
class LoopbackTileServer {
public:
    LoopbackTileServer();
    ~LoopbackTileServer();
    LoopbackTileServer(const LoopbackTileServer&) = delete;
    LoopbackTileServer& operator=(const LoopbackTileServer&) = delete;

    // "http://127.0.0.1:<port>/"
    std::string baseURL() const;

    // Answers `path` with `responses` in order; the last one repeats for ever.
    void script(const std::string& path, std::vector<ScriptedResponse> responses);
    void script(const std::string& path, ScriptedResponse response);

    int requestCount(const std::string& path) const;
    int totalRequestCount() const;
    std::string lastUserAgent() const;

    // Lets every answer held by BodyFault::waitForGate go, now and from now on.
    void openGate();

private:
    void acceptLoop();
    void serve(int connection);
    ScriptedResponse nextResponse(const std::string& path, const std::string& userAgent);
    // Waits up to `pause`, or less when the server is stopping; false when stopping.
    bool pauseUnlessStopping(std::chrono::milliseconds pause);
    void stop();

    int listener_ = -1;
    int port_ = 0;
    std::thread acceptor_;

    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    bool gateOpen_ = false;
    std::map<std::string, std::deque<ScriptedResponse>> scripts_;
    std::map<std::string, int> requestCounts_;
    std::string lastUserAgent_;
    std::set<int> openConnections_;
    std::vector<std::thread> connections_;
};

// A loopback port on which nothing listens (bound, then closed again).
int closedLoopbackPort();

}  // namespace kestrova::testing
