#pragma once

#include "base/bounding_box.h"

namespace ferrovane {

class MeshSubset;
class SceneNode;

struct PickRay {
    Vec4 origin{0, 0, 0, 1};
    Vec4 direction{0, 0, 1, 0};
    float maxDistance = FLT_MAX;
    int flags = 1;
};

struct PickHit {
    /// The node that carries the mesh.
    SceneNode* node = nullptr;
    float distance = 0;
    /// In world space.
    Vec4 point;
};

class PickHitList {
public:
    virtual void release() = 0;
    /// The nearest first.
    virtual const PickHit* hits() const = 0;
    /// 0 when nothing was hit.
    virtual int count() const = 0;

protected:
    ~PickHitList() = default;
};

struct PickResult {
    /// Whether the caller must release the list.
    bool ownsList = false;
    /// Null when there was nothing to pick in, such as a layer without a camera.
    PickHitList* list = nullptr;
};

/// Steers HostEngine::queryScene. For each mesh the host asks testNodeBox, then calls enterNode, then
/// narrows the mesh down with testLocalBox and offers what is left to testTriangle.
class SceneQueryVisitor {
public:
    /// Whether a box in world space may hold anything of interest.
    virtual bool testNodeBox(const BoundingBox& box) = 0;
    /// The triangles and boxes that follow are in this frame.
    virtual void enterNode(const Matrix4& worldMatrix) = 0;
    /// Whether the triangle goes into the result.
    virtual bool testTriangle(Vec3 a, Vec3 b, Vec3 c) = 0;
    virtual bool testLocalBox(const BoundingBox& box) = 0;

protected:
    ~SceneQueryVisitor() = default;
};

struct SceneQueryHit {
    SceneNode* node = nullptr;
    MeshSubset* subset = nullptr;
    /// The triangle's number in the subset's index list.
    int triangle = 0;
};

class SceneQueryResult {
public:
    virtual const SceneQueryHit* item() const = 0;
    virtual int count() const = 0;
    virtual void release() = 0;

protected:
    ~SceneQueryResult() = default;
};

} // namespace ferrovane
