#pragma once

#include <cstdint>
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

// A tile server on 127.0.0.1 (a free port) for end-to-end runs: answers the
// paths it was given with their status and body, every other path with 404
// (sea). Thread-safe: the answers are fixed before start, the request count is locked.
class LoopbackTileServer {
public:
    struct Answer {
        int status = 200;
        std::vector<std::uint8_t> body;
    };

    // `answers` maps a path below the base URL ("N36/N36W119.hgt.gz") to its answer.
    explicit LoopbackTileServer(std::map<std::string, Answer> answers);
    ~LoopbackTileServer();
    LoopbackTileServer(const LoopbackTileServer&) = delete;
    LoopbackTileServer& operator=(const LoopbackTileServer&) = delete;

    // "http://127.0.0.1:<port>/skadi/"
    std::string baseURL() const;
    int requestCount() const;

private:
    std::map<std::string, Answer> answers_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    int requests_ = 0;
};

// `raw` in a single-member gzip container.
std::vector<std::uint8_t> gzipped(const std::vector<std::uint8_t>& raw);

// A side × side .hgt tile (big-endian 16-bit samples, northern row first) of
// the cell whose south-west corner is (swLatitude, swLongitude), with heights
// from `heightAt(latitude, longitude)`.
template <typename HeightFunction>
std::vector<std::uint8_t> hgtTile(int swLatitude, int swLongitude, int side, HeightFunction heightAt) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(side) * side * 2);
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const double latitude = swLatitude + 1.0 - static_cast<double>(row) / (side - 1);
            const double longitude = swLongitude + static_cast<double>(column) / (side - 1);
            const auto height = static_cast<std::int16_t>(heightAt(latitude, longitude));
            const auto bits = static_cast<std::uint16_t>(height);
            bytes.push_back(static_cast<std::uint8_t>(bits >> 8));
            bytes.push_back(static_cast<std::uint8_t>(bits & 0xff));
        }
    }
    return bytes;
}

}  // namespace kestrova::testing
