#pragma once

#include "engine/services/devices.h"

#include <memory>

namespace ferrovane::engine {

class Engine;

/// A window on the desktop, which shows itself at "wnd_open". It is plugged into the engine for as long as
/// it lives. Throws, with one line that says why, when there is no display or no OpenGL 3.3.
std::unique_ptr<VideoDevice> makeWindowDevice(Engine& engine);

} // namespace ferrovane::engine
