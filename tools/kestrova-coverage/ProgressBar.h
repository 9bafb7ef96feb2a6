#pragma once

#include <string>

// The one-line progress display on a terminal. Pure function: thread-safe.
namespace kestrova::ProgressBar {

// A carriage return, then `width` cells between brackets, filled with "#" in
// proportion to `fraction`, and the percentage rounded down (fraction clamped
// to 0...1, NaN as 0): "\r[#####               ]  25%".
std::string line(double fraction, int width = 40);

}  // namespace kestrova::ProgressBar
