#include "support/LoopbackTileServer.h"

#include <httplib.h>

#include <stdexcept>

namespace kestrova::testing {

namespace {

constexpr auto longestStall = std::chrono::seconds(30);

}  // namespace

LoopbackTileServer::LoopbackTileServer() : server_(std::make_unique<httplib::Server>()) {
    server_->Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
        ScriptedResponse scripted = nextResponse(request.matches[1], request.get_header_value("User-Agent"));
        if (scripted.delay.count() > 0 && !pauseUnlessStopping(scripted.delay)) return;
        response.status = scripted.status;
        if (!scripted.location.empty()) response.set_header("Location", scripted.location);
        if (scripted.fault == ScriptedResponse::BodyFault::none) {
            response.set_content(std::string(scripted.body.begin(), scripted.body.end()), "application/octet-stream");
            return;
        }
        auto body = std::make_shared<std::vector<std::uint8_t>>(std::move(scripted.body));
        const auto fault = scripted.fault;
        response.set_content_provider(
            body->size(), "application/octet-stream",
            [this, body, fault](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                const std::size_t half = body->size() / 2;
                if (offset < half) {
                    sink.write(reinterpret_cast<const char*>(body->data()) + offset, half - offset);
                    return true;
                }
                if (fault == ScriptedResponse::BodyFault::stallMidBody) {
                    pauseUnlessStopping(std::chrono::duration_cast<std::chrono::milliseconds>(longestStall));
                }
                return false;  // drop the connection short of the announced length
            });
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("loopback tile server could not bind to 127.0.0.1");
    // The socket is already listening, so requests queue until the loop accepts them.
    listener_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() does nothing to a server whose loop has not started yet, so the
    // destructor could wait for ever: return only once the loop runs.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackTileServer::~LoopbackTileServer() {
    {
        const std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    stopping_.notify_all();
    server_->stop();
    listener_.join();
}

std::string LoopbackTileServer::baseURL() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void LoopbackTileServer::script(const std::string& path, std::vector<ScriptedResponse> responses) {
    const std::lock_guard lock(mutex_);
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

ScriptedResponse LoopbackTileServer::nextResponse(const std::string& path, const std::string& userAgent) {
    const std::lock_guard lock(mutex_);
    ++requestCounts_[path];
    lastUserAgent_ = userAgent;
    const auto found = scripts_.find(path);
    if (found == scripts_.end() || found->second.empty()) {
        ScriptedResponse notFound;
        notFound.status = 404;
        return notFound;
    }
    ScriptedResponse next = found->second.front();
    if (found->second.size() > 1) found->second.pop_front();
    return next;
}

bool LoopbackTileServer::pauseUnlessStopping(std::chrono::milliseconds pause) {
    std::unique_lock lock(mutex_);
    return !stopping_.wait_for(lock, pause, [this] { return stopRequested_; });
}

}  // namespace kestrova::testing
