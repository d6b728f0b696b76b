#pragma once

#include "game/railway/trains/wagon_animator.h"
#include "game/railway/trains/wagon_def.h"
#include "game/railway/trains/wagon_lights.h"
#include "game/railway/trains/wagon_smoke.h"
#include "game/railway/trains/wagon_sounds.h"
#include "host/module.h"

namespace ferrovane {

/// One vehicle of a train. Its origin is its front bogie, and its +X points forward.
class Wagon final : public ModuleObject {
public:
    static constexpr ClassId kClassId = ClassId::Wagon;

    /// The name must have a definition and a model. Index 0 leads the train.
    void setup(int index, std::string_view name, const Train& train);
    /// Hangs the body, lamps, smoke and sounds below its node. Only setSoundState may come earlier.
    void buildScene();

    /// The segment is the one under the train's head, and the offset this wagon's distance behind that.
    void update(const RailSegment& segment, float offset, float speed, float driven);
    /// Between two points that give no direction, it keeps its last place.
    void placeBetween(Vec3 frontBogie, Vec3 rearBogie);
    void setLights(float dayFraction, float fog) const;
    void setSoundState(SoundState state);
    bool hitTest(const Vec4& centre, float radius) const;

    const std::string& name() const { return name_; }
    const WagonDef& definition() const { return *definition_; }
    bool isMotor() const { return definition_->isMotor(); }

    // Only a motor wagon has these, and only when its model has their anchors.
    SceneNode* iconNode() const { return iconNode_; }
    SceneNode* cameraNode() const { return cameraNode_; }
    Transform* cameraOffset() const { return cameraOffset_; }

private:
    void buildCamera(const WagonModel& model, SceneNode& node, ObjectLayer layer);

    const Train* train_ = nullptr;
    int index_ = -1;
    std::string name_;
    const WagonDef* definition_ = nullptr;

    Transform* placement_ = nullptr;
    BoundingBox bounds_;
    SceneNode* iconNode_ = nullptr;
    SceneNode* cameraNode_ = nullptr;
    Transform* cameraOffset_ = nullptr;
    WagonAnimator animator_;
    WagonSmoke smoke_;
    Flares flares_;
    HeadLights headLights_;
    WagonSounds sounds_;

    float speed_ = 0;
    bool inTunnel_ = false;
    bool onTarget_ = false;
};

} // namespace ferrovane
