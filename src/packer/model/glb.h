#pragma once

#include "packer/model/package.h"

#include <string>

namespace ferrovane::packer {

/// The bytes of a .pkg file, the same for the same package every time. Throws std::invalid_argument for what
/// the engine would refuse: a scaled transform, a number that is not finite, an empty mesh or curve.
std::string encodeGlb(const Package& package);

} // namespace ferrovane::packer
