#include "session/qt/NetworkViewModel.h"

#include "elevation/TerrainRecorder.h"
#include "engine/CoverageCancelled.h"
#include "heatmap/HeatMapColors.h"
#include "heatmap/HeatMapInputs.h"
#include "heatmap/HeatMapPostSpacing.h"
#include "heatmap/HeatMapReading.h"
#include "heatmap/NetworkCalculator.h"
#include "session/CsvText.h"
#include "session/BatchStations.h"
#include "session/NetworkStations.h"

#include <QVariantMap>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>

namespace kestrova {

namespace {

// A file of stations is small; more than this is not one.
constexpr std::uintmax_t largestStationsFile = 16 * 1024 * 1024;

std::string fileText(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) throw StationsFileError("Couldn't read the stations file " + file.filename().string() + ": " + error.message());
    if (size > largestStationsFile) {
        throw StationsFileError("The stations file " + file.filename().string() + " is too large to be a stations file");
    }
    std::ifstream in(file, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    if (!in && !in.eof()) throw StationsFileError("Couldn't read the stations file " + file.filename().string());
    return text;
}

std::string oneLine(std::string text) {
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

std::string failureText(const std::string& name, const std::string& reason) { return "\"" + oneLine(name) + "\": " + oneLine(reason); }

}  // namespace

NetworkViewModel::NetworkViewModel(std::shared_ptr<ElevationProviding> terrain, BackgroundJobs& jobs, QObject* parent)
    : QObject(parent), terrain_(std::move(terrain)), calculator_(jobs.fanOutWorkers(), jobs.fanOutPool()), job_(jobs) {}

// job_ stops the network in hand and drops what it still hands back.
NetworkViewModel::~NetworkViewModel() = default;

QVariantList NetworkViewModel::legend() const {
    QVariantList rows;
    for (const NetworkMapStation& station : stations_) {
        const HeatMapRgba c = HeatMapColors::stationColor(station.number);
        rows.append(QVariantMap{{"name", QString::fromStdString(station.name)}, {"color", QString::asprintf("#%02x%02x%02x", c.r, c.g, c.b)}});
    }
    return rows;
}

QString NetworkViewModel::reading(const GeoCoordinate& at) const {
    if (!map_) return {};
    const auto words = bestServerReading(*map_, stations_, at);
    return words ? QString::fromStdString(*words) : QString();
}

void NetworkViewModel::load(const std::filesystem::path& file) { start(Request{file, {}}); }

void NetworkViewModel::showStations(std::vector<NamedStation> stations) { start(Request{std::nullopt, std::move(stations)}); }

void NetworkViewModel::clear() {
    job_.stop();
    setIsCalculating(false);
    setErrorMessage({});
    map_.reset();
    stations_.clear();
    failureLine_.clear();
    emit networkChanged();
}

void NetworkViewModel::start(Request request) {
    setErrorMessage({});
    try {
        job_.start(
            [terrain = terrain_, calculator = calculator_, postSpacing = postSpacing_,
             request = std::move(request), this](std::stop_token stop, const JobSlot<Outcome>::Report& report) {
                std::vector<NamedStation> given = request.stations;
                std::vector<std::string> errors(given.size());
                if (request.file) {
                    for (NetworkStationRow& row : networkStationRows(fileText(*request.file))) {
                        given.push_back({row.name, row.station.value_or(CBStation{})});
                        errors.push_back(row.error);
                    }
                }
                if (given.empty()) throw StationsFileError("The stations file has no stations");
                if (given.size() > static_cast<std::size_t>(BestServer::maximumStations)) {
                    throw StationsFileError("A network maps at most " + std::to_string(BestServer::maximumStations)
                                            + " stations");
                }
                const auto recorder = std::make_shared<TerrainRecorder>(terrain);
                std::vector<NetworkStation> stations;
                std::vector<NetworkMapStation> named;
                for (std::size_t i = 0; i < given.size(); ++i) {
                    const int number = static_cast<int>(i) + 1;
                    named.push_back({number, given[i].name, {}});
                    if (!errors[i].empty()) continue;
                    const CBStation& station = given[i].station;
                    if (const auto refusal = station.runRefusal()) {
                        errors[i] = *refusal;
                        continue;
                    }
                    const SiteParameters site = *station.siteParameters();
                    named.back().location = site.location;
                    const HeatMapPostSpacing spacing =
                        heatMapPostSpacing(postSpacing ? postSpacing(site.location, stop) : std::nullopt);
                    stations.push_back({number, station.setup(), site, heatMapInputs(station.setup(), site, spacing.arcSeconds)});
                }
                const auto show = [this, &report](double fraction) {
                    report([this, fraction] { setProgress(fraction); });
                };
                NetworkResult result = computeNetwork(calculator, std::move(stations), SignalDirection::heard,
                                                      *recorder, show, stop);
                for (const NetworkFailure& failure : result.failures) {
                    errors[static_cast<std::size_t>(failure.number - 1)] = failure.reason;
                }
                Outcome outcome;
                for (std::size_t i = 0; i < given.size(); ++i) {
                    if (errors[i].empty()) {
                        outcome.stations.push_back(named[i]);
                    } else {
                        outcome.failures.push_back(failureText(given[i].name, errors[i]));
                    }
                }
                if (result.map) outcome.map = std::make_shared<const BestServerMap>(std::move(*result.map));
                return outcome;
            },
            [this](Outcome outcome) { succeeded(std::move(outcome)); },
            [this](std::exception_ptr error) { failed(error); });
    } catch (const std::bad_alloc&) {
        setErrorMessage("The network could not be started: out of memory.");
        return;
    }
    setProgress(0.0);
    setIsCalculating(true);
}

void NetworkViewModel::succeeded(Outcome outcome) {
    setIsCalculating(false);
    std::string line;
    if (!outcome.failures.empty()) {
        line = std::to_string(outcome.failures.size()) + (outcome.failures.size() == 1 ? " station" : " stations")
               + " not mapped: ";
        for (std::size_t i = 0; i < outcome.failures.size(); ++i) line += (i ? "; " : "") + outcome.failures[i];
    }
    if (!outcome.map) {
        // Nothing to show: the map in hand stays.
        setErrorMessage(QString::fromStdString("No station could be mapped. " + line));
        return;
    }
    map_ = std::move(outcome.map);
    stations_ = std::move(outcome.stations);
    failureLine_ = QString::fromStdString(line);
    emit networkChanged();
}

void NetworkViewModel::failed(std::exception_ptr error) {
    setIsCalculating(false);
    try {
        std::rethrow_exception(error);
    } catch (const CoverageCancelled&) {
        // Stopped by the application (quitting): the map stays as it was.
    } catch (const CsvText::CsvError& failure) {
        setErrorMessage(QString::fromStdString("Couldn't read the stations file: " + std::string(failure.what())));
    } catch (const StationsFileError& failure) {
        const std::string what = failure.what();
        setErrorMessage(QString::fromStdString(
            what.starts_with("Couldn't") || what.starts_with("The ") || what.starts_with("A ")
                ? what
                : "The stations file can't be used: " + what));
    } catch (const std::exception& failure) {
        setErrorMessage(QString::fromStdString("The network can't be mapped: " + std::string(failure.what())));
    } catch (...) {
        setErrorMessage("The network can't be mapped.");
    }
}

void NetworkViewModel::setIsCalculating(bool calculating) {
    if (calculating == isCalculating_) return;
    isCalculating_ = calculating;
    emit isCalculatingChanged();
}

void NetworkViewModel::setProgress(double progress) {
    if (progress == progress_) return;
    progress_ = progress;
    emit progressChanged();
}

void NetworkViewModel::setErrorMessage(const QString& message) {
    if (message == errorMessage_) return;
    errorMessage_ = message;
    emit errorMessageChanged();
}

}  // namespace kestrova
