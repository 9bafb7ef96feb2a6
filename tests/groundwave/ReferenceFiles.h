#pragma once

#include "groundwave/GroundWaveInputs.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A reader for the published ground-wave test data (the shared reference
// folder beside the clone). Columns are found by their header names, which
// the files order differently. Throws std::runtime_error on a malformed
// file. Not shared between threads.
namespace kestrova::groundwave::testing {

// The folder the tests read, or nothing when it is absent.
std::optional<std::filesystem::path> referenceFolder();

// One row: the inputs (polarisation as its raw code, which the error rows
// leave out of range), the published outputs and codes.
struct ReferenceCase {
    GroundWaveInputs inputs;
    double lossDb = 0.0;  // A_btl__db, referred to monopoles
    double fieldStrengthDbMicrovoltsPerMeter = 0.0;
    int method = 0;
    int returnCode = 0;  // 0 where the file has no rtn column
    int line = 0;        // in the file, for messages
};

std::vector<ReferenceCase> readCases(const std::filesystem::path& file);

}  // namespace kestrova::groundwave::testing
