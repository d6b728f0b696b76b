#pragma once

#include "packer/sounds/recipe.h"

namespace ferrovane::packer {

/// One channel at kSampleRate, the same every time. A loop's end runs smoothly into its start;
/// any other sound begins and ends in silence.
std::vector<float> synthesise(const Recipe& recipe);

} // namespace ferrovane::packer
