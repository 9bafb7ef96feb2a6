#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace kestrova::testing {

// One scripted answer of the loopback tile server.
struct ScriptedResponse {
    enum class BodyFault {
        none,
        truncated,     // announces the full length, sends half, closes the connection
        stallMidBody,  // announces the full length, sends half, then sends nothing more
    };

    int status = 200;
    std::vector<std::uint8_t> body;
    std::chrono::milliseconds delay{0};  // pause before answering
    BodyFault fault = BodyFault::none;
    std::string location;  // sent as a Location header when not empty (redirects)
};

// An HTTP tile server on 127.0.0.1 (a free port), started by the constructor and
// stopped by the destructor. Paths are relative to baseURL(), e.g.
// "N36/N36W119.hgt.gz"; an unscripted path answers 404. Thread-safe: scripts and
// counters may be used while requests are served.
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

private:
    ScriptedResponse nextResponse(const std::string& path, const std::string& userAgent);
    // Waits up to `pause`, or less when the server is stopping; false when stopping.
    bool pauseUnlessStopping(std::chrono::milliseconds pause);

    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::thread listener_;

    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopRequested_ = false;
    std::map<std::string, std::deque<ScriptedResponse>> scripts_;
    std::map<std::string, int> requestCounts_;
    std::string lastUserAgent_;
};

}  // namespace kestrova::testing
