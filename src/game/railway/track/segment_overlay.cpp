/*
 * Lays a triangular ridge mesh along a stretch of a segment's curve, colours it and removes it
 * again. show builds only when no ridge stands or the stretch has changed; otherwise it just
 * updates the material. build creates the node and geometry first and the material last, so a null
 * material_ means that there is nothing to colour. hide returns the object to its initial state,
 * ready for another show.
 */
#include "game/railway/track/segment_overlay.h"

#include "game/core/nodes.h"
#include "game/railway/scene_parts.h"
#include "game/railway/track/rail_segment.h"

#include <algorithm>

namespace ferrovane {
namespace {

// The ridge is a row of triangular sections, in centimetres.
constexpr int kSectionSpacing = 200;
constexpr float kHalfWidth = 25;
constexpr float kEdgeHeight = 10;
constexpr float kCrestHeight = 50;
constexpr int kSectionVertices = 3;
/// The four triangles from one section to the next.
constexpr std::array<int, 12> kGapIndices{0, 1, 3, 1, 4, 3, 1, 2, 4, 2, 5, 4};

void writeSections(const RailSegment& segment, CurveSpan span, int gaps, Vec4* vertex)
{
    // The lower bound of 1 prevents a division by zero for a ridge of a single section.
    const float step = span.length() / static_cast<float>(std::max(gaps, 1));
    float distance = span.from;
    for (int section = 0; section <= gaps; ++section) {
        const Vec3 point = segment.curve()->pointAt(distance).xyz();
        // On a slope the cross product is shorter than one, so it is normalised before it is
        // scaled to the half width.
        const Vec3 side =
            normalizeVec3(cross(kUp, segment.curve()->directionAt(distance).xyz())) * kHalfWidth;
        *vertex++ = asPoint(point + side + kUp * kEdgeHeight);
        *vertex++ = asPoint(point + kUp * kCrestHeight);
        *vertex++ = asPoint(point - side + kUp * kEdgeHeight);
        // Rounding in the repeated sums could carry the last section past the stretch; the cap
        // prevents that.
        distance = std::min(distance + step, span.to);
    }
}

/// A whole segment shorter than one section has a ridge of no triangles. A stretch of one always has a
/// section's gap: the stretch ahead of a train's head may be short, and still have to be seen.
int gapsAlong(const RailSegment& segment, CurveSpan span)
{
    // A stretch of 950 gives 4 gaps, which writeSections spreads evenly at 237.5 each.
    const int gaps = truncateToInt(span.length()) / kSectionSpacing;
    return span == segment.wholeCurve() ? gaps : std::max(gaps, 1);
}

bool buildRidge(const RailSegment& segment, CurveSpan span, GeometryBuffer& geometry)
{
    const int gaps = gapsAlong(segment, span);
    geometry.setFlag(true);
    // Neighbouring gaps share a section: 4 gaps need 15 vertices and 16 triangles.
    if (geometry.create(GeometryFormat::IndexedTriangles, kPositionChannel, kSectionVertices * (gaps + 1),
                        static_cast<int>(kGapIndices.size()) / 3 * gaps) < 0)
        return false;
    // A ridge of no triangles has no indices.
    Vec4* vertices = geometry.lockPositions();
    std::uint16_t* index = geometry.lockIndices();
    if (!vertices || (!index && gaps > 0))
        return false;

    writeSections(segment, span, gaps, vertices);
    // Offsets 0 to 2 fall in the gap's first section and 3 to 5 in the next, so gap 2 uses
    // vertices 6 to 11.
    for (int gap = 0; gap < gaps; ++gap)
        for (const int offset : kGapIndices)
            *index++ = static_cast<std::uint16_t>(kSectionVertices * gap + offset);
    geometry.setBounds(nullptr);
    return true;
}

} // namespace

void SegmentOverlay::show(const RailSegment& segment, CurveSpan span, Colour32 colour, float alpha)
{
    // node_ tells whether a ridge stands. It is set even when the geometry failed, so the same
    // stretch is not tried again before a hide.
    if (node_ && span != span_)
        hide();
    if (!node_)
        build(segment, span);
    if (material_)
        material_->param(MaterialSlot::Colour).setColour(colour);
    // Must follow setColour, because it reads the colour back and replaces only its alpha.
    setAlpha(alpha);
}

void SegmentOverlay::hide()
{
    if (!node_)
        return;
    // These calls need the pointers, so the reset comes last.
    deleteNode(*node_);
    destroyObject(geometry_);
    destroyObject(material_);
    *this = {};
}

void SegmentOverlay::setAlpha(float alpha)
{
    if (!material_)
        return;
    MaterialParam& colourParam = material_->param(MaterialSlot::Colour);
    Colour32 colour = colourParam.colour();
    colour.alpha = static_cast<std::uint8_t>(clampFloat(alpha, 0, 1) * 255);
    colourParam.setColour(colour);

    // Only exactly 1 is opaque: 0.999 gives an alpha of 254 and is drawn blended, without depth
    // writes.
    const bool opaque = alpha == 1;
    material_->param(MaterialSlot::DepthWrite).setFlag(opaque);
    material_->param(MaterialSlot::Blending).setValue(opaque ? BlendMode::Opaque : BlendMode::Alpha);
    material_->param(MaterialSlot::Pass).setValue(opaque ? RenderPass::Opaque : RenderPass::Blended);
}

void SegmentOverlay::build(const RailSegment& segment, CurveSpan span)
{
    const auto [node, mesh] = createChildMeshNode(&worldRoot(), segment.layer());
    node.setName("mesh:segment_vis");
    span_ = span;
    node_ = &node;
    geometry_ = &createObject<GeometryBuffer>(segment.layer());
    if (!buildRidge(segment, span, *geometry_))
        return;

    material_ = &createObject<Material>(ObjectLayer::Common);
    material_->setEffect("cdiffuse");
    material_->param(MaterialSlot::Lighting).setFlag(false);
    makeMarker(mesh, geometry_, *material_);
}

} // namespace ferrovane
