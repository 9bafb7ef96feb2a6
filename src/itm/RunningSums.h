#pragma once

#include <cstddef>

// Running sums of one step, as a loop accumulates them. Pure functions: safe
// from any thread.
namespace kestrova::itm::RunningSums {

// What `start` becomes after `steps` additions of `step`, exactly as the loop
//     for (std::size_t k = 0; k < steps; ++k) start += step;
// leaves it (round to nearest), in a few operations per power of two the sum
// crosses instead of one per addition.
double afterSteps(double start, double step, std::size_t steps);

}  // namespace kestrova::itm::RunningSums
