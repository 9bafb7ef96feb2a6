#pragma once

#include "groundwave/GroundWaveError.h"
#include "groundwave/GroundWaveInputs.h"

// The ranges the ground-wave method is defined for. Pure: safe from any thread.
namespace kestrova::groundwave {

// The first input outside its range, in the order of GroundWaveError, or
// `none`. A NaN lies outside every range.
GroundWaveError checkInputs(const GroundWaveInputs& inputs);

}  // namespace kestrova::groundwave
