#include "ReferenceFiles.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kestrova::itm::testing {

namespace {

std::vector<std::string> readLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<double> numbersIn(std::string text) {
    for (char& c : text) {
        if (c == ',' || c == '=') c = ' ';
    }
    std::vector<double> numbers;
    std::istringstream in(text);
    for (std::string token; in >> token;) {
        char* end = nullptr;
        const double value = std::strtod(token.c_str(), &end);
        if (end != token.c_str() && *end == '\0') numbers.push_back(value);
    }
    return numbers;
}

Profile profileFromPfl(const std::vector<double>& numbers) {
    if (numbers.size() < 2) throw std::runtime_error("pfl line too short");
    const auto intervals = static_cast<std::size_t>(numbers[0]);
    if (numbers.size() != intervals + 3) throw std::runtime_error("pfl line has the wrong number of elevations");
    return {std::vector<double>(numbers.begin() + 2, numbers.end()), numbers[1]};
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::optional<std::filesystem::path> referenceFolder() {
    const std::filesystem::path folder = KESTROVA_ITM_REFERENCE_DIR;
    if (!std::filesystem::is_directory(folder)) return std::nullopt;
    return folder;
}

std::vector<PointToPointCase> readPointToPointCases(const std::filesystem::path& folder) {
    const auto rows = readLines(folder / "p2p.csv");
    const auto profiles = readLines(folder / "pfls.csv");
    std::vector<PointToPointCase> cases;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (trimmed(rows[i]).empty()) continue;
        const auto v = numbersIn(rows[i]);
        if (v.size() != 13) throw std::runtime_error("p2p.csv row with " + std::to_string(v.size()) + " fields");
        PointToPointCase c;
        auto& p = c.parameters;
        p.transmitterHeightMeters = v[0];
        p.receiverHeightMeters = v[1];
        p.groundRelativePermittivity = v[2];
        p.groundConductivitySiemensPerMeter = v[3];
        p.seaLevelRefractivityNUnits = v[4];
        p.frequencyMHz = v[5];
        p.polarization = static_cast<Polarization>(static_cast<int>(v[6]));
        p.climate = static_cast<RadioClimate>(static_cast<int>(v[7]));
        p.timeFraction = v[8] / 100.0;
        p.locationFraction = v[9] / 100.0;
        p.situationFraction = v[10] / 100.0;
        p.variabilityMode = static_cast<int>(v[11]);
        c.expectedLossDb = v[12];
        if (cases.size() >= profiles.size()) throw std::runtime_error("pfls.csv has fewer profiles than cases");
        c.profile = profileFromPfl(numbersIn(profiles[cases.size()]));
        cases.push_back(std::move(c));
    }
    return cases;
}

std::map<std::string, double> readNamedValues(const std::filesystem::path& file) {
    std::map<std::string, double> values;
    for (const auto& line : readLines(file)) {
        // The name ends at a comma or at a run of two blanks.
        auto end = line.find(',');
        if (end == std::string::npos) end = line.find("  ");
        if (end == std::string::npos) continue;
        const auto name = trimmed(line.substr(0, end));
        const auto numbers = numbersIn(line.substr(end));
        if (!name.empty() && !numbers.empty()) values.emplace(name, numbers.front());
    }
    return values;
}

Profile readPflProfile(const std::filesystem::path& file) {
    std::string all;
    for (const auto& line : readLines(file)) all += line + " ";
    return profileFromPfl(numbersIn(all));
}

QuantileCheckFile readQuantileChecks(const std::filesystem::path& folder) {
    // The input deck, by position: the path length (second number of the first
    // line), a title, cards of elevations each starting with its count (100 added
    // on the last card), a card of reliabilities; then per test three lines: a
    // control card, a title and the test's card (code, MHz, transmitter and
    // receiver heights, then N_s when it changes). A line without numbers ends it.
    const auto deck = readLines(folder / "qkpfldat.txt");
    QuantileCheckFile file;
    const double distanceKm = numbersIn(deck.at(0)).at(1);
    std::size_t line = 2;
    for (bool last = false; !last; ++line) {
        const auto card = numbersIn(deck.at(line));
        const auto count = static_cast<int>(card.at(0));
        last = count >= 100;
        for (int i = 1; i <= count % 100; ++i) file.profile.elevationsMeters.push_back(card.at(static_cast<std::size_t>(i)));
    }
    const double intervals = static_cast<double>(file.profile.elevationsMeters.size() - 1);
    file.profile.intervalMeters = distanceKm * 1000.0 / intervals;

    std::vector<std::vector<double>> testCards;
    for (line += 1; line + 2 < deck.size() && numbersIn(deck[line]).size() == 1; line += 3) {
        testCards.push_back(numbersIn(deck[line + 2]));
    }

    // The printed answers: a page per test, each page starting with a form feed.
    // On a page the lines that hold numbers come in a fixed order: the title, the
    // distance, the frequency, the antenna heights, the effective heights, delta h,
    // polarization with the ground's permittivity and conductivity, the climate,
    // the profile's size, the free-space loss, the confidences, then a row per
    // reliability (the reliability and a loss per confidence).
    enum NumberedLine { effectiveHeights = 4, terrainIrregularity, ground, climate, freeSpace = 9, confidences };
    std::vector<std::vector<std::vector<double>>> pages;
    for (const auto& text : readLines(folder / "qkpflanx.txt")) {
        if (text.find('\f') != std::string::npos) pages.emplace_back();
        auto numbers = numbersIn(text);
        if (!pages.empty() && !numbers.empty()) pages.back().push_back(std::move(numbers));
    }
    if (pages.size() != testCards.size()) throw std::runtime_error("qkpflanx.txt: a page per test expected");

    double surfaceRefractivity = 0.0;
    for (std::size_t test = 0; test < pages.size(); ++test) {
        const auto& card = testCards[test];
        const auto& page = pages[test];
        if (page.size() <= confidences) throw std::runtime_error("qkpflanx.txt: a page cut short");
        QuantileCheck check;
        check.parameters.frequencyMHz = card.at(1);
        check.parameters.transmitterHeightMeters = card.at(2);
        check.parameters.receiverHeightMeters = card.at(3);
        if (card.size() > 4) surfaceRefractivity = card.at(4);
        check.surfaceRefractivityNUnits = surfaceRefractivity;
        check.expectedEffectiveHeightsMeters[0] = page[effectiveHeights].at(0);
        check.expectedEffectiveHeightsMeters[1] = page[effectiveHeights].at(1);
        check.expectedTerrainIrregularityMeters = page[terrainIrregularity].at(0);
        check.parameters.polarization = static_cast<Polarization>(static_cast<int>(page[ground].at(0)));
        check.parameters.groundRelativePermittivity = page[ground].at(1);
        check.parameters.groundConductivitySiemensPerMeter = page[ground].at(2);
        check.parameters.climate = static_cast<RadioClimate>(static_cast<int>(page[climate].at(0)));
        check.expectedFreeSpaceLossDb = page[freeSpace].at(0);
        const auto& confidenceValues = page[confidences];
        for (std::size_t row = confidences + 1; row < page.size(); ++row) {
            const auto& v = page[row];
            if (v.size() != confidenceValues.size() + 1) break;
            for (std::size_t c = 0; c < confidenceValues.size(); ++c) {
                check.rows.push_back({v[0] / 100.0, confidenceValues[c] / 100.0, v[c + 1]});
            }
        }
        file.checks.push_back(std::move(check));
    }
    return file;
}

}  // namespace kestrova::itm::testing
