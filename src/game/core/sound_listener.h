#pragma once

#include "base/matrix.h"

namespace ferrovane {

/// Puts the player's ears at the active camera, whose world matrix this is.
void updateSoundListener(const Matrix4& camera);

/// The matrix of the last updateSoundListener: where icons and the map learn the camera's pose.
const Matrix4& listenerMatrix();

} // namespace ferrovane
