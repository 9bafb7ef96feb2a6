// Speed of the elevation download and cache paths over a synthetic 3601 × 3601 tile.
#include "elevation/CurlHttpClient.h"
#include "elevation/ElevationTile.h"
#include "elevation/GzipDecoder.h"
#include "elevation/RawInflate.h"
#include "elevation/SRTMElevationProvider.h"
#include "elevation/TileCacheFiles.h"
#include "support/GzipWriting.h"
#include "support/ScratchFolder.h"
#include "support/SyntheticTerrain.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <zlib.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace kestrova {
namespace {

constexpr std::int64_t side = 3601;

// The tile, its gzip file (zlib's default level, as tile servers use) and the
// DEFLATE stream inside it, made once for all benchmarks.
struct Fixture {
    std::vector<std::uint8_t> tile = testing::SyntheticTerrain::tileBytes(36, -119, side);
    std::vector<std::uint8_t> gzipFile = testing::GzipWriting::gzip(tile, {}, Z_DEFAULT_COMPRESSION);
    std::span<const std::uint8_t> deflateStream() const {
        return std::span(gzipFile).subspan(10, gzipFile.size() - 18);
    }
};

const Fixture& fixture() {
    static const Fixture f;
    return f;
}

void setBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(fixture().tile.size()));
}

void BM_RawInflateOnly(benchmark::State& state) {
    std::vector<std::uint8_t> output(fixture().tile.size() + 1);
    for (auto _ : state) {
        const auto outcome = RawInflate::decode(output, fixture().deflateStream());
        if (outcome.bytesWritten != fixture().tile.size()) state.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(output.data());
    }
    setBytes(state);
}
BENCHMARK(BM_RawInflateOnly)->Unit(benchmark::kMillisecond);

void BM_ZlibRawInflateOnly(benchmark::State& state) {
    std::vector<std::uint8_t> output(fixture().tile.size() + 1);
    const auto input = fixture().deflateStream();
    for (auto _ : state) {
        z_stream stream{};
        inflateInit2(&stream, -15);
        stream.next_in = const_cast<Bytef*>(input.data());
        stream.avail_in = static_cast<uInt>(input.size());
        stream.next_out = output.data();
        stream.avail_out = static_cast<uInt>(output.size());
        const int result = inflate(&stream, Z_FINISH);
        inflateEnd(&stream);
        if (result != Z_STREAM_END) state.SkipWithError("zlib inflate failed");
        benchmark::DoNotOptimize(output.data());
    }
    setBytes(state);
}
BENCHMARK(BM_ZlibRawInflateOnly)->Unit(benchmark::kMillisecond);

// What a download does after the body arrives: un-gzip (the hint equals the tile
// size, so the first buffer is filled exactly) and decode into a tile.
void BM_GunzipAndDecodeTile(benchmark::State& state) {
    for (auto _ : state) {
        const auto bytes = GzipDecoder::decompress(fixture().gzipFile, SRTMElevationProvider::tileSizeHint);
        auto tile = ElevationTile::fromRawBigEndianData(36, -119, bytes);
        if (!tile) state.SkipWithError("no tile");
        benchmark::DoNotOptimize(tile);
    }
    setBytes(state);
}
BENCHMARK(BM_GunzipAndDecodeTile)->Unit(benchmark::kMillisecond);

void BM_ReadFileIntoMemory(benchmark::State& state) {
    const testing::ScratchFolder folder;
    const auto file = folder.path() / "N36W119.hgt";
    TileCacheFiles::writeAtomically(file, fixture().tile);
    for (auto _ : state) {
        std::FILE* f = std::fopen(file.c_str(), "rb");
        std::vector<std::uint8_t> bytes(fixture().tile.size());
        const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        if (got != bytes.size()) state.SkipWithError("short read");
        benchmark::DoNotOptimize(bytes.data());
    }
    setBytes(state);
}
BENCHMARK(BM_ReadFileIntoMemory)->Unit(benchmark::kMillisecond);

void BM_LoadTileFromDiskCache(benchmark::State& state) {
    const testing::ScratchFolder folder;
    const auto file = folder.path() / "N36W119.hgt";
    TileCacheFiles::writeAtomically(file, fixture().tile);
    for (auto _ : state) {
        auto contents = TileCacheFiles::readIfExists(file);
        auto tile = ElevationTile::adoptingRawBigEndianData(36, -119, std::move(contents->storage), contents->size);
        if (!tile) state.SkipWithError("no tile");
        benchmark::DoNotOptimize(tile);
    }
    setBytes(state);
}
BENCHMARK(BM_LoadTileFromDiskCache)->Unit(benchmark::kMillisecond);

// The provider's disk-cache load: the file (warm in the page cache) copied into
// fresh anonymous memory, advised to be huge pages, and shared by the tile, then
// one lookup per 64 rows down the middle column. Each copy is unmapped when the
// tile goes, so every iteration pays its page faults as a run does.
void BM_CopyTileFromDiskCache(benchmark::State& state) {
    const testing::ScratchFolder folder;
    const auto file = folder.path() / "N36W119.hgt";
    TileCacheFiles::writeAtomically(file, fixture().tile);
    for (auto _ : state) {
        auto copy = TileCacheFiles::copyIfExists(file, fixture().tile.size());
        auto tile = ElevationTile::sharingRawBigEndianData(36, -119, copy->memory, copy->bytes());
        if (!tile) state.SkipWithError("no tile");
        double sum = 0.0;
        for (std::int64_t row = 0; row < tile->sideLength(); row += 64) sum += tile->sample(row, tile->sideLength() / 2);
        benchmark::DoNotOptimize(sum);
    }
    setBytes(state);
}
BENCHMARK(BM_CopyTileFromDiskCache)->Unit(benchmark::kMillisecond);

// A lookup answered from the memory cache (the tile is loaded from disk first).
void BM_MemoryCacheLookup(benchmark::State& state) {
    // Made once and shared by the benchmark's threads; nothing is downloaded (the
    // tile is on disk and the base URL points nowhere reachable).
    struct Loaded {
        testing::ScratchFolder folder;
        bool written = TileCacheFiles::writeAtomically(folder.path() / "N36W119.hgt", fixture().tile);
        SRTMElevationProvider provider{folder.path(), std::make_shared<CurlHttpClient>(), "http://127.0.0.1:9/"};
        double warm = provider.elevationMeters({36.5, -118.5});
    };
    static Loaded loaded;
    SRTMElevationProvider* provider = &loaded.provider;
    double latitude = 36.0001 + 0.01 * state.thread_index();
    for (auto _ : state) {
        benchmark::DoNotOptimize(provider->elevationMeters({latitude, -118.7}));
        latitude += 1e-5;
        if (latitude > 36.99) latitude = 36.0001;
    }
}
BENCHMARK(BM_MemoryCacheLookup)->Threads(1)->Threads(2);

}  // namespace
}  // namespace kestrova

int main(int argc, char** argv) {
    // Keep freed 26 MB buffers in the heap between iterations, so each benchmark
    // measures the code rather than first-touch page faults on fresh memory (paid
    // once per tile by any reader, and very costly on some virtual machines).
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
