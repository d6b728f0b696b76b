/*
 * Hands the camera's position and axes to the host's sound listener and keeps a copy of the matrix
 * for those who ask later.
 */
#include "game/core/sound_listener.h"

#include "game/core/module.h"
#include "host/sound.h"

namespace ferrovane {
namespace {

Matrix4 lastCamera;

} // namespace

void updateSoundListener(const Matrix4& camera)
{
    lastCamera = camera;
    host().sound().setListener(asPoint(camera.translation()), Vec4{}, asDirection(camera.zAxis()),
                               asDirection(camera.yAxis()));
}

const Matrix4& listenerMatrix()
{
    return lastCamera;
}

} // namespace ferrovane
