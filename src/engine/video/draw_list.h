#pragma once

#include "engine/scene/view.h"
#include "engine/video/surface.h"

#include <vector>

namespace ferrovane::engine {

class PictureSettings;

struct PlacedSurface {
    Surface surface;
    BoundingBox box;
    /// What its list is sorted by, the lowest first.
    float order = 0;
};

struct Lamp {
    Vec3 position;
    Colour32 colour;
    float intensity = 1;
};

struct Sun {
    /// A unit vector. This one serves a scene that has no sun of its own.
    Vec3 direction{0.36f, -0.8f, 0.48f};
    Colour32 colour = kWhite;
    float intensity = 1;
};

/// What one frame shows of the world, in the order of drawing.
struct DrawList {
    void gather(Node& root, const View& view, const PictureSettings& settings, double time);

    Sun sun;
    /// Also those out of view; empty without shadows.
    std::vector<PlacedSurface> shadowCasters;
    /// From front to back, so that little is drawn over.
    std::vector<PlacedSurface> opaque;
    std::vector<Surface> sky;
    /// From back to front.
    std::vector<PlacedSurface> blended;
    std::vector<Lamp> lamps;
};

} // namespace ferrovane::engine
