/*
 * Serves canned answers over HTTP on the loopback interface and packs test data as gzip. The
 * constructor registers one handler, binds a port and then runs the accept loop on its own thread;
 * the destructor ends the loop and joins that thread. The handler reads the answers without a
 * lock, as nothing changes them after construction, while the request count is guarded by the
 * mutex.
 */
#include "LoopbackTileServer.h"

#include <httplib.h>
#include <zlib.h>

#include <stdexcept>

namespace kestrova::testing {

LoopbackTileServer::LoopbackTileServer(std::map<std::string, Answer> answers)
    : answers_(std::move(answers)), server_(std::make_unique<httplib::Server>()) {
    server_->Get(R"(/skadi/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
        {
            const std::lock_guard lock(mutex_);
            // Counted before the lookup, so requests that end in 404 are included.
            ++requests_;
        }
        const auto answer = answers_.find(request.matches[1].str());
        if (answer == answers_.end()) {
            response.status = 404;
            return;
        }
        response.status = answer->second.status;
        const auto& body = answer->second.body;
        response.set_content(std::string(body.begin(), body.end()), "application/octet-stream");
    });
    // Binding happens before the thread starts, so baseURL() has its port as soon as the
    // constructor returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("loopback tile server could not bind");
    // The socket already listens, so requests queue until the loop accepts them.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
}

LoopbackTileServer::~LoopbackTileServer() {
    // stop() only ends a loop that has begun.
    while (!server_->is_running()) std::this_thread::yield();
    server_->stop();
    thread_.join();
}

std::string LoopbackTileServer::baseURL() const { return "http://127.0.0.1:" + std::to_string(port_) + "/skadi/"; }

int LoopbackTileServer::requestCount() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::uint8_t> gzipped(const std::vector<std::uint8_t>& raw) {
    z_stream stream{};
    // 15 is the largest window; adding 16 makes zlib write a gzip header and trailer instead of
    // its own.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(raw.size())) + 32);
    stream.next_in = const_cast<Bytef*>(raw.data());
    stream.avail_in = static_cast<uInt>(raw.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    // The buffer is sized for the whole result, so one call must reach Z_STREAM_END.
    const int status = deflate(&stream, Z_FINISH);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) throw std::runtime_error("deflate failed");
    out.resize(stream.total_out);
    return out;
}

}  // namespace kestrova::testing
