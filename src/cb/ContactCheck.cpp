#include "cb/ContactCheck.h"

#include "cb/CBAntennaPattern.h"

#include "base/TextFormat.h"
#include "cb/CBBands.h"
#include "cb/CBLineOfSightModel.h"
#include "engine/CoverageCalculator.h"
#include "engine/CoverageCancelled.h"
#include "engine/FreeSpacePathLoss.h"
#include "engine/LineOfSightGeometry.h"
#include "engine/SimpleLOSModel.h"
#include "engine/TerrainDiffractionModel.h"
#include "engine/TerrainObstacle.h"
#include "geodesy/GeoMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>

namespace kestrova {

namespace {

// Nearer than this the target is the station itself.
constexpr double sameSiteMeters = 1.0;

void requireCheckable(const SiteParameters& parameters, const GeoCoordinate& target, double distanceMeters) {
    if (!isWithinRange(parameters.location)) {
        throw ContactCheckError("The station's location is out of range.");
    }
    if (!isWithinRange(target)) {
        throw ContactCheckError(
            "The contact's coordinate is out of range: the latitude must lie within -90 to 90 degrees and the "
            "longitude within -180 to 180 degrees.");
    }
    if (!(distanceMeters >= sameSiteMeters)) {
        throw ContactCheckError("The contact is at the station's own location; choose a point elsewhere.");
    }
    if (distanceMeters > ContactCheckLimits::maximumDistanceMeters) {
        throw ContactCheckError("The contact is " + TextFormat::fixed(distanceMeters / 1000.0, 1)
                                + " km away; a contact check reaches "
                                + TextFormat::fixed(ContactCheckLimits::maximumDistanceMeters / 1000.0, 0)
                                + " km at most.");
    }
}

int fineSampleCount(double distanceMeters) {
    const double spaced = std::ceil(distanceMeters / ContactCheckLimits::fineSpacingMeters) + 1.0;
    return static_cast<int>(std::clamp(spaced, 2.0, static_cast<double>(ContactCheckLimits::maximumSampleCount)));
}

// The profile a check scores and the index of its last point.
struct ScoredPath {
    double bearingDegrees = 0.0;
    TerrainProfile profile;
    std::size_t lastIndex = 0;

    TerrainProfileView view() const { return profile.prefix(lastIndex); }
};

ScoredPath finePath(const CoverageCalculator& calculator, const SiteParameters& parameters, double bearingDegrees,
                    double distanceMeters, std::stop_token stop) {
    const int count = fineSampleCount(distanceMeters);
    TerrainProfile profile = calculator.sampler.sampleProfile(
        parameters.location, bearingDegrees, distanceMeters, count, parameters.antennaHeightAboveGroundMeters,
        parameters.receiverHeightAboveGroundMeters, parameters.frequencyMHz, std::move(stop));
    return {bearingDegrees, std::move(profile), static_cast<std::size_t>(count - 1)};
}

// The calculation's own sample nearest to the target: the whole bearing is
// sampled as the calculation samples it, and its prefix ends at that sample.
ScoredPath coverageSamplePath(const CoverageCalculator& calculator, const SiteParameters& parameters,
                              double bearingDegrees, double distanceMeters, std::stop_token stop) {
    const double spacing = parameters.maxAnalysisRangeKm * 1000.0 / (calculator.samplesPerBearing - 1);
    if (!(spacing > 0.0) || !std::isfinite(spacing)) {
        throw ContactCheckError("Coverage sampling needs a positive analysis range.");
    }
    const double bearingStep = 360.0 / calculator.bearingCount;
    const int bearingIndex = static_cast<int>(std::lround(bearingDegrees / bearingStep)) % calculator.bearingCount;
    const double fanBearing = calculator.fanBearingDegrees(bearingIndex);
    const double nearest = std::round(distanceMeters / spacing);
    const auto sampleIndex = static_cast<std::size_t>(
        std::clamp(nearest, 1.0, static_cast<double>(calculator.samplesPerBearing - 1)));
    return {fanBearing, calculator.bearingProfile(parameters, fanBearing, std::move(stop)), sampleIndex};
}

// The Longley-Rice opinion over the fine profile; a target nearer than the
// model's shortest path is scored over the same bearing out to just past it.
LongleyRicePrediction fineLongleyRice(const CoverageCalculator& calculator, const CBLongleyRiceModel& model,
                                      const SiteParameters& scoring, const ScoredPath& path, std::stop_token stop) {
    const TerrainProfileView view = path.view();
    const double interval = CBLongleyRiceModel::intervalMeters(view);
    // The path's length as the model works it out, so that one just at 1 km is taken as the model takes it.
    if (static_cast<double>(path.lastIndex) * interval >= CBLongleyRiceModel::minimumDistanceMeters) {
        return model.predict(CBLongleyRiceModel::elevations(view), interval, path.lastIndex, scoring);
    }
    const ScoredPath longer =
        finePath(calculator, scoring, path.bearingDegrees,
                 CBLongleyRiceModel::minimumDistanceMeters + ContactCheckLimits::fineSpacingMeters, std::move(stop));
    const TerrainProfileView ray = longer.profile.view();
    // The receiver stays at the target's distance: the nearest point of the longer ray.
    const double rayInterval = CBLongleyRiceModel::intervalMeters(ray);
    const auto receiver = static_cast<std::size_t>(std::lround(view.totalDistanceMeters() / rayInterval));
    return model.predict(CBLongleyRiceModel::elevations(ray), rayInterval, receiver, scoring);
}

// The Longley-Rice run's own sample nearest to the target: its ray for the
// fan bearing, read as the run reads it, scored at the same sample.
LongleyRicePrediction sampledLongleyRice(const CoverageCalculator& calculator, const CBLongleyRiceModel& model,
                                         const SiteParameters& parameters, const SiteParameters& scoring,
                                         const ScoredPath& path, std::stop_token stop) {
    const int subdivision = calculator.raySubdivision(parameters, CBLongleyRiceModel::terrainSpacingMeters);
    const TerrainProfile ray = calculator.rayProfile(parameters, path.bearingDegrees, subdivision, std::move(stop));
    return model.predict(CBLongleyRiceModel::elevations(ray), CBLongleyRiceModel::intervalMeters(ray),
                         path.lastIndex * static_cast<std::size_t>(subdivision), scoring);
}

// The ground wave over the same profile; the method takes every distance.
GroundWavePrediction fineGroundWave(const CBGroundWaveModel& model, const SiteParameters& scoring,
                                    const ScoredPath& path) {
    const TerrainProfileView view = path.view();
    return model.predict(CBLongleyRiceModel::elevations(view), CBLongleyRiceModel::intervalMeters(view),
                         path.lastIndex, scoring);
}

// The ground-wave run's own sample nearest to the target, as that run reads its ray.
GroundWavePrediction sampledGroundWave(const CoverageCalculator& calculator, const CBGroundWaveModel& model,
                                       const SiteParameters& parameters, const SiteParameters& scoring,
                                       const ScoredPath& path, std::stop_token stop) {
    const int subdivision = calculator.raySubdivision(parameters, CBGroundWaveModel::terrainSpacingMeters);
    const TerrainProfile ray = calculator.rayProfile(parameters, path.bearingDegrees, subdivision, std::move(stop));
    return model.predict(CBLongleyRiceModel::elevations(ray), CBLongleyRiceModel::intervalMeters(ray),
                         path.lastIndex * static_cast<std::size_t>(subdivision), scoring);
}

std::vector<ContactProfilePoint> profilePoints(TerrainProfileView view) {
    const LineOfSightGeometry line(view);
    std::vector<ContactProfilePoint> points;
    points.reserve(view.points.size());
    for (const TerrainProfilePoint& sample : view.points) {
        const double d1 = sample.distanceMeters;
        const double d2 = line.totalDistanceMeters - d1;
        const double ground = LineOfSightGeometry::bulgedGroundASL(sample.groundElevationMeters, d1, d2);
        const double ray = line.rayHeightASL(d1);
        const bool inside = d1 > 0.0 && d2 > 0.0;
        const double radius = inside ? line.fresnelRadiusMeters(d1, d2) : 0.0;
        const double ratio = radius > 0.0 ? LineOfSightGeometry::clearanceRatio(ray, ground, radius)
                                           : std::numeric_limits<double>::quiet_NaN();
        points.push_back({d1, ground, ray, radius, ratio});
    }
    return points;
}

std::optional<ContactObstruction> mainObstruction(TerrainProfileView view) {
    const auto obstacle = TerrainObstacle::mainObstacle(view, 0, view.points.size() - 1);
    if (!obstacle || !(obstacle->heightAboveLineMeters > 0.0)) return std::nullopt;
    return ContactObstruction{
        view.points[obstacle->index].distanceMeters, obstacle->heightAboveLineMeters,
        TerrainObstacle::knifeEdgeLossDb(*obstacle, FreeSpacePathLoss::wavelengthMeters(view.frequencyMHz))};
}

}  // namespace

ContactReport checkContact(const CBSetup& setup, const SiteParameters& parameters, const GeoCoordinate& target,
                           ElevationProviding& elevation, ContactSampling sampling, std::stop_token stop) {
    const double distance =
        isWithinRange(target) ? GeoMath::distanceMeters(parameters.location, target) : 0.0;
    requireCheckable(parameters, target, distance);
    const double bearing = GeoMath::initialBearingDegrees(parameters.location, target);

    // The check borrows `elevation` for its own duration only and samples with it on this thread.
    const CoverageCalculator calculator(std::shared_ptr<ElevationProviding>(std::shared_ptr<void>{}, &elevation), 1);
    const CBLongleyRiceModel longleyRice(setup.antenna.polarization, setup.prediction);
    const CBGroundWaveModel groundWave(setup.antenna.polarization, setup.prediction);
    ScoredPath path;
    SiteParameters scoring;
    LongleyRicePrediction longleyRicePrediction;
    GroundWavePrediction groundWavePrediction;
    try {
        path = sampling == ContactSampling::fineProfile
                   ? finePath(calculator, parameters, bearing, distance, stop)
                   : coverageSamplePath(calculator, parameters, bearing, distance, stop);
        // The pattern toward the target: its bearing, and its elevation where the pattern has a vertical plane.
        const TerrainProfileView toTarget = path.view();
        const double elevationOffset = setup.elevationOffsetDb(pathElevationDegrees(
            toTarget.receiverHeightASL() - toTarget.transmitterHeightASL(), toTarget.totalDistanceMeters()));
        scoring = CoverageCalculator::bearingParameters(parameters,
                                                        setup.gainOffsetDb(path.bearingDegrees) + elevationOffset);
        groundWavePrediction = sampling == ContactSampling::fineProfile
                                   ? fineGroundWave(groundWave, scoring, path)
                                   : sampledGroundWave(calculator, groundWave, parameters, scoring, path, stop);
        longleyRicePrediction =
            sampling == ContactSampling::fineProfile
                ? fineLongleyRice(calculator, longleyRice, scoring, path, std::move(stop))
                : sampledLongleyRice(calculator, longleyRice, parameters, scoring, path, std::move(stop));
    } catch (const TerrainProfileSampler::Stopped&) {
        throw CoverageCancelled{};
    }
    const TerrainProfileView view = path.view();

    ContactReport report;
    report.station = parameters.location;
    report.target = target;
    report.distanceMeters = distance;
    report.bearingDegrees = bearing;
    report.sampling = sampling;
    report.scoredBearingDegrees = path.bearingDegrees;
    report.scoredDistanceMeters = view.totalDistanceMeters();
    report.profile = profilePoints(view);
    report.levelDbm = CBLineOfSightModel{}.evaluate(view, scoring);
    report.lineOfSightBlocked = report.levelDbm == CBLineOfSightModel::blockedScore;
    // Blocked is below every band; otherwise the band as the coverage run decides it.
    if (!report.lineOfSightBlocked) report.band = strongestBandMet(report.levelDbm, CBBands::all());
    report.diffractionLevelDbm = TerrainDiffractionModel{}.evaluate(view, scoring);
    report.mainObstruction = mainObstruction(view);
    report.minimumClearanceRatio = SimpleLOSModel::clearancePercent(view) / 100.0;
    report.longleyRice = longleyRicePrediction;
    report.groundWave = groundWavePrediction;
    return report;
}

std::ostream& operator<<(std::ostream& out, const ContactProfilePoint& point) {
    return out << "(" << point.distanceMeters << " m: ground " << point.groundMeters << " m, ray "
               << point.lineOfSightMeters << " m, Fresnel " << point.fresnelRadiusMeters << " m, clearance "
               << point.clearanceRatio << ")";
}

}  // namespace kestrova
