#pragma once

#include "cb/CBAntenna.h"
#include "cb/CBSetup.h"
#include "session/CBStation.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// One antenna of the comparison list: its gain in the station's setup and how far
// the good and marginal bands reach over flat open ground. Plain value: safe to
// copy between threads.
struct ComparisonRow {
    CBAntenna antenna;
    bool isSelected = false;
    double gainDbi = 0.0;
    double goodKm = 0.0;
    double marginalKm = 0.0;
    // Caveats for this antenna in this setup, or none.
    std::optional<std::string> note;

    const std::string& id() const { return antenna.id; }

    friend bool operator==(const ComparisonRow&, const ComparisonRow&) = default;
};

std::ostream& operator<<(std::ostream& out, const ComparisonRow& row);

// Pure functions over plain values: thread-safe.
namespace CBAntennaComparison {

// Every catalogue antenna of the station's category, in catalogue order, then the
// custom antenna when it is the selected one; each in the station's setup with
// only the antenna swapped.
std::vector<ComparisonRow> rows(const CBStation& station);

// "directional — ..." for a horizontal dipole, then "includes N dB
// cross-polarization loss" when the receiver's polarization differs, joined by
// "; "; none when neither applies.
std::optional<std::string> note(const CBSetup& setup);

}  // namespace CBAntennaComparison

}  // namespace kestrova
