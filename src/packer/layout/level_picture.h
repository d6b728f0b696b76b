#pragma once

#include "packer/model/package.h"
#include "packer/picture.h"

namespace ferrovane::packer {

/// A flat-shaded view of a package's meshes, from a camera frame in its own centimetres.
Picture photograph(const Package& package, const Matrix4& camera, int width, int height);

} // namespace ferrovane::packer
