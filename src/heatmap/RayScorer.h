#pragma once

#include <span>

namespace kestrova {

// A pixel as the ray that scores it sees it: its post's distance from the
// station and ground height, the ray's samples 1...interiorSamples that lie
// strictly nearer than the post, and the ray's sample nearest to the post.
// Plain value.
struct PixelOnRay {
    double distanceMeters = 0.0;
    double groundMeters = 0.0;
    int interiorSamples = 0;
    int nearestSample = 0;
};

// Places a post of `distanceMeters` on a ray sampled every `stepMeters`
// (sample j at exactly j × stepMeters), `sampleCount` samples. Pure: thread-safe.
PixelOnRay pixelOnRay(double distanceMeters, double groundMeters, double stepMeters, int sampleCount);

// Scores the pixels of one ray after another with one propagation model. Each
// worker owns its scorer (it keeps per-ray scratch): not thread-safe.
class RayScorer {
public:
    virtual ~RayScorer() = default;
    // A new ray: the ground at its samples (sample 0 at the station), `stepMeters` apart.
    virtual void beginRay(std::span<const double> heights, double stepMeters) = 0;
    // The path loss between the station and the pixel, dB, the same both ways;
    // NaN where the model predicts no signal.
    virtual double lossDb(const PixelOnRay& pixel) = 0;
    // The level a receiver at the pixel gets, dBm, from `radiatedDbm` (power,
    // antenna gain and pattern toward the ray, receiver gain and polarization);
    // NaN where the model predicts no signal.
    double levelDbm(const PixelOnRay& pixel, double radiatedDbm) { return radiatedDbm - lossDb(pixel); }
};

}  // namespace kestrova
