#include "ReferenceFiles.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace kestrova::groundwave::testing {

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) out.push_back(trimmed(field));
    return out;
}

double number(const std::string& text, int line) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0') throw std::runtime_error("line " + std::to_string(line) + ": not a number: " + text);
    return value;
}

}  // namespace

std::optional<std::filesystem::path> referenceFolder() {
    const std::filesystem::path folder = KESTROVA_P368_REFERENCE_DIR;
    if (!std::filesystem::is_directory(folder)) return std::nullopt;
    return folder;
}

std::vector<ReferenceCase> readCases(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::string line;
    if (!std::getline(in, line)) throw std::runtime_error(file.string() + " is empty");
    std::map<std::string, std::size_t> column;
    const auto names = fields(line);
    for (std::size_t i = 0; i < names.size(); ++i) column[names[i]] = i;
    const auto at = [&](const std::vector<std::string>& row, const std::string& name, int lineNumber) {
        const auto found = column.find(name);
        if (found == column.end()) throw std::runtime_error(file.string() + " has no column " + name);
        if (found->second >= row.size()) throw std::runtime_error("line " + std::to_string(lineNumber) + " is short");
        return number(row[found->second], lineNumber);
    };
    std::vector<ReferenceCase> cases;
    for (int lineNumber = 2; std::getline(in, line); ++lineNumber) {
        if (trimmed(line).empty()) continue;
        const auto row = fields(line);
        ReferenceCase c;
        c.line = lineNumber;
        GroundWaveInputs& p = c.inputs;
        p.transmitterHeightMeters = at(row, "h_tx__meter", lineNumber);
        p.receiverHeightMeters = at(row, "h_rx__meter", lineNumber);
        p.frequencyMHz = at(row, "f__mhz", lineNumber);
        p.transmitterPowerWatts = at(row, "P_tx__watt", lineNumber);
        p.surfaceRefractivityNUnits = at(row, "N_s", lineNumber);
        p.distanceKm = at(row, "d__km", lineNumber);
        p.groundRelativePermittivity = at(row, "epsilon", lineNumber);
        p.groundConductivitySiemensPerMeter = at(row, "sigma", lineNumber);
        p.polarization = static_cast<Polarization>(static_cast<int>(at(row, "pol", lineNumber)));
        c.lossDb = at(row, "A_btl__db", lineNumber);
        c.fieldStrengthDbMicrovoltsPerMeter = at(row, "E_dBuVm", lineNumber);
        c.method = static_cast<int>(at(row, "method", lineNumber));
        if (column.count("rtn") != 0) c.returnCode = static_cast<int>(at(row, "rtn", lineNumber));
        cases.push_back(c);
    }
    return cases;
}

}  // namespace kestrova::groundwave::testing
