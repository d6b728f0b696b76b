#pragma once

#include "base/colour.h"

namespace ferrovane {

class GeometryBuffer;
class Material;
class RailSegment;
class SceneNode;

/// A stretch of a segment's curve, in centimetres from its start.
struct CurveSpan {
    float from = 0;
    float to = 0;

    float length() const { return to - from; }
    bool operator==(const CurveSpan&) const = default;
};

/// The low coloured ridge that marks a segment, or a stretch of it. It is in the scene only while it is
/// shown, and what is left of it goes with the scene.
class SegmentOverlay {
public:
    /// A ridge along another stretch than the one shown is laid anew.
    void show(const RailSegment& segment, CurveSpan span, Colour32 colour, float alpha);
    void hide();
    void setAlpha(float alpha);

private:
    void build(const RailSegment& segment, CurveSpan span);

    CurveSpan span_;
    SceneNode* node_ = nullptr;
    GeometryBuffer* geometry_ = nullptr;
    Material* material_ = nullptr;
};

} // namespace ferrovane
