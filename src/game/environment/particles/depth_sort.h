#pragma once

#include "base/matrix.h"

#include <span>

namespace ferrovane {

/// The listed particles from the farthest to the nearest along the camera's view; those at the same
/// depth keep their order. All emitters share the
/// answer's storage, which only grows: it holds until the next call.
std::span<const int> sortBackToFront(std::span<const int> indices, std::span<const Vec3> positions,
                                     const Matrix4& camera);

} // namespace ferrovane
