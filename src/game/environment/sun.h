#pragma once

#include "host/scene.h"

namespace ferrovane {

inline constexpr std::string_view kSunNodeName = "light:sun";
inline constexpr std::string_view kAmbientColourCvar = "sv_ambient_color";

/// A level's sun, of which either half may be missing. It shines along its transform's Z axis.
struct Sun {
    Light* light = nullptr;
    Transform* transform = nullptr;
};

/// The light on the node and the transform above it. The node may be null.
Sun sunAt(const SceneNode* node);

} // namespace ferrovane
