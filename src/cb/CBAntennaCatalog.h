#pragma once

#include "cb/CBAntenna.h"
#include "cb/CBSetupCategory.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

// The built-in antennas: five mobile and three base. The entries are constants
// built once on first use (thread-safe) and never change afterwards.
namespace kestrova::CBAntennaCatalog {

const CBAntenna& whip107();
const CBAntenna& firestik3();
const CBAntenna& firestik4();
const CBAntenna& firestik5();
const CBAntenna& wilson2000();
const CBAntenna& antron99();
const CBAntenna& verticalDipole();
const CBAntenna& horizontalDipole();

// The eight entries in catalogue order.
const std::array<CBAntenna, 8>& all();

// The entries of `all` of this category, in `all` order.
std::vector<CBAntenna> antennas(CBSetupCategory category);

// The first entry whose id equals `id` exactly, or nothing (no fall-back).
std::optional<CBAntenna> antenna(std::string_view id);

}  // namespace kestrova::CBAntennaCatalog
