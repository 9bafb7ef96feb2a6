#pragma once

#include "engine/ElevationProviding.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace kestrova::testing {

// The same height everywhere.
class FlatElevation final : public ElevationProviding {
public:
    explicit FlatElevation(double heightMeters = 0.0) : heightMeters_(heightMeters) {}
    double elevationMeters(const GeoCoordinate&) override { return heightMeters_; }

private:
    double heightMeters_;
};

// Height as a pure function of the coordinate (slopes, ridges, hills).
class FunctionElevation final : public ElevationProviding {
public:
    explicit FunctionElevation(std::function<double(const GeoCoordinate&)> height)
        : height_(std::move(height)) {}
    double elevationMeters(const GeoCoordinate& at) override { return height_(at); }

private:
    std::function<double(const GeoCoordinate&)> height_;
};

// Heights with their provenance as a pure function of the coordinate (missing
// cells, voids).
class ReadingElevation final : public ElevationProviding {
public:
    explicit ReadingElevation(std::function<ElevationReading(const GeoCoordinate&)> reading)
        : reading_(std::move(reading)) {}
    double elevationMeters(const GeoCoordinate& at) override { return reading_(at).meters; }
    ElevationReading elevationReading(const GeoCoordinate& at) override { return reading_(at); }

private:
    std::function<ElevationReading(const GeoCoordinate&)> reading_;
};

// The error a failing fake throws, so tests can tell it from anything else.
struct FakeElevationFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Delegates, but throws FakeElevationFailure wherever `fails` says so.
class FailingElevation final : public ElevationProviding {
public:
    FailingElevation(std::shared_ptr<ElevationProviding> inner,
                     std::function<bool(const GeoCoordinate&)> fails,
                     std::string message = "fake elevation failure")
        : inner_(std::move(inner)), fails_(std::move(fails)), message_(std::move(message)) {}
    double elevationMeters(const GeoCoordinate& at) override;

private:
    std::shared_ptr<ElevationProviding> inner_;
    std::function<bool(const GeoCoordinate&)> fails_;
    std::string message_;
};

// Delegates after a pseudo-random pause of up to `maxDelay`, so that concurrent
// callers finish in a scrambled order.
class ScramblingElevation final : public ElevationProviding {
public:
    ScramblingElevation(std::shared_ptr<ElevationProviding> inner, std::chrono::microseconds maxDelay)
        : inner_(std::move(inner)), maxDelay_(maxDelay) {}
    double elevationMeters(const GeoCoordinate& at) override;

private:
    std::shared_ptr<ElevationProviding> inner_;
    std::chrono::microseconds maxDelay_;
    std::atomic<unsigned> calls_{0};
};

// Delegates and counts the calls.
class CountingElevation final : public ElevationProviding {
public:
    explicit CountingElevation(std::shared_ptr<ElevationProviding> inner) : inner_(std::move(inner)) {}
    double elevationMeters(const GeoCoordinate& at) override {
        calls_.fetch_add(1, std::memory_order_relaxed);
        return inner_->elevationMeters(at);
    }
    long calls() const { return calls_.load(); }

private:
    std::shared_ptr<ElevationProviding> inner_;
    std::atomic<long> calls_{0};
};

}  // namespace kestrova::testing
