/*
 * Sorts what the shown nodes carry into the lists that one frame is drawn from. A single walk over
 * the tree collects lights and surfaces, each surface being tested for sky, soundness and detail,
 * shadow and view in turn. The lists are emptied first, so one DrawList can serve frame after
 * frame, and they are put in order once the walk is over.
 */
#include "engine/video/draw_list.h"

#include "engine/scene/objects.h"
#include "engine/video/settings.h"

namespace ferrovane::engine {
namespace {

constexpr std::string_view kSunName = "light:sun";
constexpr float kHighestIntensity = 100;

// Measures to the nearest point of the box, so it is 0 inside. For a box from 0 to 10 along x and
// a point at x = 13, level with it otherwise, it is 3.
float distanceTo(const BoundingBox& box, Vec3 point)
{
    const Vec3 nearest{clampFloat(point.x, box.min.x, box.max.x), clampFloat(point.y, box.min.y, box.max.y),
                       clampFloat(point.z, box.min.z, box.max.z)};
    return length(nearest - point);
}

void addLight(DrawList& list, const Node& node, const LightObject& light)
{
    const Matrix4& world = node.worldMatrix();
    // A sun that is off is still stored, with intensity 0, or else the default sun would shine in
    // its place. Lamps that are off are left out.
    const float intensity = light.isOn() ? clampFloat(light.intensity(), 0, kHighestIntensity) : 0;
    if (!isFinite(world))
        return;
    if (node.name() == kSunName)
        list.sun = {normalizeVec3(world.zAxis()), light.colour(), intensity};
    else if (intensity > 0)
        list.lamps.push_back({world.translation(), light.colour(), intensity});
}

// The distance of blended surfaces is negated to sort the farthest first: one 30 away gets -30 and
// precedes one 5 away with -5. Fully transparent ones are dropped.
void addSurface(DrawList& list, const Surface& surface, const BoundingBox& box, Vec3 eye)
{
    if (!surface.isInBlendedPass) {
        list.opaque.push_back({surface, box, distanceTo(box, eye)});
        return;
    }
    // An overlay lies on the ground, so whatever else is blended is above it.
    if (surface.colour.alpha > 0)
        list.blended.push_back({surface, box, surface.isOverlay() ? -FLT_MAX : -length(box.centre() - eye)});
}

} // namespace

void DrawList::gather(Node& root, const View& view, const PictureSettings& settings, double time)
{
    sun = {};
    shadowCasters.clear();
    opaque.clear();
    sky.clear();
    blended.clear();
    lamps.clear();

    const Vec3 eye = view.camera().translation();
    root.forEachShown([&](const Node& node) {
        if (const LightObject* light = node.carried<LightObject>())
            addLight(*this, node, *light);
        forEachDrawnSubset(node, [&](const Subset& subset) {
            const Surface surface(node, subset, time);
            // The sky skips the tests below for distance, shadow and view.
            if (surface.isSky)
                return sky.push_back(surface);

            const MeshFlags& flags = node.carried<MeshObject>()->flags;
            const BoundingBox box = transformBox(*surface.world, surface.geometry->box());
            if (!isFinite(box.halfExtent()) ||
                (flags.isDetail && distanceTo(box, eye) > settings.detailDistance()))
                return;
            // This comes before the view test, because a thing out of view can still throw its
            // shadow into it.
            if (settings.hasShadows() && flags.castsShadow && !subset.isMarker() && !surface.isInBlendedPass)
                shadowCasters.push_back({surface, box});
            if (view.sees(box))
                addSurface(*this, surface, box, eye);
        });
    });
    // Stable, so surfaces of equal order, such as several overlays, keep the order of the walk and
    // do not swap places from frame to frame.
    std::ranges::stable_sort(opaque, {}, &PlacedSurface::order);
    std::ranges::stable_sort(blended, {}, &PlacedSurface::order);
}

} // namespace ferrovane::engine
