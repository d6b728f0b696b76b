#pragma once

#include "base/colour.h"

namespace ferrovane {

class GeometryBuffer;
class Material;
class RailSegment;
class SceneNode;

/// The low coloured ridge that marks a segment. It is in the scene only while it is shown, and what is
/// left of it goes with the scene.
class SegmentOverlay {
public:
    void show(const RailSegment& segment, Colour32 colour, float alpha);
    void hide();
    void setAlpha(float alpha);

private:
    void build(const RailSegment& segment);

    SceneNode* node_ = nullptr;
    GeometryBuffer* geometry_ = nullptr;
    Material* material_ = nullptr;
};

} // namespace ferrovane
