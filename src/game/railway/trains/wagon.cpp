/*
 * Builds one vehicle in the scene and then drives it. setup picks the definition, which buildScene
 * needs to decide what parts to create below the wagon's node; the later calls only move, light or
 * animate what exists. update stores the speed, tunnel and station state that setLights reads, so
 * the lamps follow the latest update.
 */
#include "game/railway/trains/wagon.h"

#include "game/core/collision_geometry.h"
#include "game/core/nodes.h"
#include "game/railway/track/rail_segment.h"

namespace ferrovane {
namespace {

constexpr float kDayCycleOff = -1;
// The fractions of the day between which it is light enough to drive without lamps.
constexpr float kDawn = 0.05f;
constexpr float kDusk = 0.92f;

} // namespace

void Wagon::setup(int index, std::string_view name, const Train& train)
{
    index_ = index;
    name_ = name;
    train_ = &train;
    definition_ = WagonDefRegistry::instance().get(name);
}

void Wagon::buildScene()
{
    const ObjectHandle handle = handleOf(this);
    const ObjectLayer layer = handle.layer();
    SceneNode& node = *nodeFromHandle(hostObjects().ownerNode(handle));
    // The transform belongs to the parent. The animated copies hang there too, beside this node,
    // so one matrix moves the whole vehicle.
    placement_ = transformOfNode(node.parent());

    const WagonModel model = WagonModel::find(name_).value();
    createNodeFor(model.body(), &node, layer).setName("wagon_mesh_inst");
    bounds_ = model.body().boundingBox();

    smoke_.build(model, node, layer);
    if (isMotor()) {
        animator_.init(model.group(), *node.parent());
        iconNode_ = model.createAnchorNode("tr:$ap_ico", "tfm:icon", node, layer);
        buildCamera(model, node, layer);
        if (definition_->biohazard)
            flares_.build(model, node);
        if (index_ == 0)
            headLights_.build(model, node);
    }
    sounds_.build(*definition_, node, layer);
}

void Wagon::buildCamera(const WagonModel& model, SceneNode& node, ObjectLayer layer)
{
    SceneNode* place = model.createAnchorNode("tr:$ap_cam", "tfm:cam", node, layer);
    if (!place)
        return;
    const auto [offsetNode, offset] = createTransformChildNode(place, layer);
    offsetNode.setName("tfm::cam_offset");
    cameraOffset_ = &offset;
    cameraNode_ = &createCameraNode(&offsetNode, layer).node;
    cameraNode_->setName("cam");
}

void Wagon::update(const RailSegment& segment, float offset, float speed, float driven)
{
    animator_.update(driven);
    smoke_.setInTunnel(segment.isTunnel());
    // inTunnel_ still holds the previous update's answer here, so the horn is asked for once on
    // entering. Storing the new answer first would silence it.
    if (segment.isTunnel() && !inTunnel_)
        sounds_.requestHorn();
    inTunnel_ = segment.isTunnel();
    onTarget_ = segment.isTarget();
    speed_ = speed;
    flares_.blink(*train_);
    // With 5000 driven and an offset of 1200, this wagon's own distance is 3800.
    sounds_.update(segment, speed, driven - offset);
}

void Wagon::placeBetween(Vec3 frontBogie, Vec3 rearBogie)
{
    const Vec3 forward = normalizeVec3(frontBogie - rearBogie);
    const Vec3 side = normalizeVec3(cross(forward, kUp));
    // A direction parallel to kUp has no side, so the matrix stays as it was. The second axis is
    // recomputed from side and forward, which tilts the wagon with the slope.
    if (side != Vec3{})
        placement_->setMatrix(makeBasisMatrix(forward, cross(side, forward), side, frontBogie));
}

void Wagon::setLights(float dayFraction, float fog) const
{
    const bool dark = inTunnel_ || dayFraction < kDawn || dayFraction > kDusk || fog > HeadLights::kThickFog;
    // kDayCycleOff is below kDawn and so counts as dark; this separate test is what keeps the
    // lamps off.
    const bool on = dayFraction != kDayCycleOff && speed_ > 0 && dark;
    // The main beam is dipped in stations.
    headLights_.setOn(on && !onTarget_, on);
    headLights_.setHaze(dayFraction, fog);
}

void Wagon::setSoundState(SoundState state)
{
    smoke_.setSmokeForState(state);
    sounds_.setState(state);
}

bool Wagon::hitTest(const Vec4& centre, float radius) const
{
    // The sphere is taken into the wagon's space, where bounds_ was measured. placeBetween sets
    // axes of unit length, so the radius needs no scaling.
    return sphereIntersectsBox(transformVec4(invertMatrix4(placement_->matrix()), centre), bounds_, radius);
}

} // namespace ferrovane
