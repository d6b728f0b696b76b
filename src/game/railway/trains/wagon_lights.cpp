/*
 * Creates the lamps of a wagon at the anchors of its model and switches them. HeadLights pairs
 * each light with a glowing volume under a mask, so that setOn can show or hide both together,
 * while setHaze sets how opaque the volumes are. Flares ignores day and fog: blink asks the train
 * for its state on each call and gives all its lamps the same colour and the same beat.
 */
#include "game/railway/trains/wagon_lights.h"

#include "game/core/nodes.h"
#include "game/railway/scene_parts.h"
#include "game/railway/track/rail_segment.h"
#include "game/railway/trains/train.h"

#include <algorithm>

namespace ferrovane {
namespace {

constexpr std::string_view kLampNodeName = "tfm:flare";
constexpr std::string_view kLightAnchors[] = {"tr:$ap_lightA", "tr:$ap_lightB", "tr:$ap_lightC"};
constexpr std::string_view kVolumeModels[] = {"ms:li_volume_A", "ms:li_volume_B", "ms:li_volume_B"};
constexpr std::string_view kFlareAnchors[] = {"tr:$ap_flare_A", "tr:$ap_flare_B", "tr:$ap_flare_C",
                                              "tr:$ap_flare_D"};

constexpr Vec2 kMainBeamRange{30, 600};
constexpr Vec2 kMainBeamAngles{180, 180};

/// From the fog at which lamps are lit to the thickest, the volumes go from clear to opaque.
constexpr float kHazePerFog = 1.6666666f;
constexpr float kNightHaze = 0.1f;
// These limits are wider than the dawn and dusk that Wagon uses for its lamps. At 0.1 of the day,
// lamps lit only because of a tunnel still get the faint haze.
constexpr float kNightHazeUntil = 0.2f;
constexpr float kNightHazeFrom = 0.8f;

constexpr Colour32 kCalmGreen{0x88, 0xFF, 0x44, 0xFF};
constexpr Colour32 kAlarmYellow{0xFF, 0xFF, 0x00, 0xFF};
constexpr Colour32 kAlarmOrange{0xFF, 0x22, 0x00, 0xFF};
// A flash is one beat in three.
constexpr double kCalmBeatsPerSecond = 2;
constexpr double kAlarmBeatsPerSecond = 6;

Light* createAttachedLight(const WagonModel& model, std::string_view anchorName, SceneNode& wagonNode)
{
    SceneNode* place = model.createAnchorNode(anchorName, kLampNodeName, wagonNode, ObjectLayer::Level);
    if (!place)
        return nullptr;
    const auto [node, light] = createLightNode(place, ObjectLayer::Level);
    node.setName("lt:flare");
    light.setFlag(false);
    return &light;
}

// True on beats 0, 3, 6 and so on. At 2 beats per second, that is half a second lit and one second
// dark; at 6, a sixth of a second in every half.
bool isFlashing(double beatsPerSecond)
{
    return truncateToInt(host().timer().now() * beatsPerSecond) % 3 == 0;
}

struct FlareLook {
    Colour32 colour;
    bool lit = true;
};

// The first case that fits wins, so a recent reversal hides a stop. It shows steady yellow; a stop
// away from the start and the destination swaps yellow and orange without going dark; otherwise
// green goes on and off.
FlareLook flareLookOf(const Train& train)
{
    if (train.reversedRecently())
        return {kAlarmYellow};
    const RailSegment* segment = train.position().segment;
    if (train.isStopped() && segment != train.startSegment() && segment != train.destination())
        return {isFlashing(kAlarmBeatsPerSecond) ? kAlarmYellow : kAlarmOrange};
    return {kCalmGreen, isFlashing(kCalmBeatsPerSecond)};
}

} // namespace

void HeadLights::build(const WagonModel& model, SceneNode& wagonNode)
{
    for (std::size_t i = 0; i < lights_.size(); ++i)
        lights_[i] = createAttachedLight(model, kLightAnchors[i], wagonNode);
    if (lights_[0])
        lights_[0]->setCone(kMainBeamRange, kMainBeamAngles);
    // The same index means the same lamp in lights_, volumeMasks_ and the anchor table; setOn
    // relies on it.
    for (std::size_t i = 0; i < volumeMasks_.size(); ++i)
        volumeMasks_[i] = createLightVolume(model, kLightAnchors[i], kVolumeModels[i], wagonNode);
    setOn(false, false);
}

Mask* HeadLights::createLightVolume(const WagonModel& model, std::string_view anchorName,
                                    std::string_view volumeName, SceneNode& wagonNode)
{
    Mesh* volume = meshOfNode(findTrainModel(volumeName));
    // Checked before the mask is created, so that a missing part leaves no empty mask node below
    // the wagon.
    if (!volume || !model.anchor(anchorName))
        return nullptr;

    const auto [maskNode, mask] = createMaskNode(&wagonNode, ObjectLayer::Level);
    maskNode.setName("mask: ap_mesh-switch");
    // The volume hangs below the mask, so the mask's bits can hide it without a change to the
    // shared mesh.
    SceneNode* place = model.createAnchorNode(anchorName, kLampNodeName, maskNode, ObjectLayer::Level);
    createNodeFor(*volume, place, ObjectLayer::Level).setName("mesh: ap_mesh-inst");
    // The first volume with a subset supplies the material, and setHaze changes that one alone.
    if (const MeshSubset* subset = volume->subset(0); subset && !volumeMaterial_)
        volumeMaterial_ = subset->material();
    return &mask;
}

void HeadLights::setOn(bool mainBeam, bool others) const
{
    for (std::size_t i = 0; i < lights_.size(); ++i) {
        const bool on = i == 0 ? mainBeam : others;
        switchLamp(lights_[i], on);
        if (volumeMasks_[i])
            volumeMasks_[i]->setBits(on ? Mask::kShown : Mask::kHidden);
    }
}

void HeadLights::setHaze(float dayFraction, float fog) const
{
    if (!volumeMaterial_)
        return;
    const bool night = dayFraction < kNightHazeUntil || dayFraction > kNightHazeFrom;
    MaterialParam& param = volumeMaterial_->param(MaterialSlot::Colour);
    Colour32 colour = param.colour();
    // Fog 0.7 gives an alpha of 0.5. Without fog the first term is about -0.67, so the maximum
    // yields 0.1 at night and 0 by day. Red, green and blue keep the values just read.
    colour.setAlphaFromFloat(std::max((fog - kThickFog) * kHazePerFog, night ? kNightHaze : 0));
    param.setColour(colour);
}

void Flares::build(const WagonModel& model, SceneNode& wagonNode)
{
    // Anchors that the model lacks are skipped, so flares_ holds no null and blink need not test
    // for one.
    for (const std::string_view anchor : kFlareAnchors)
        if (Light* flare = createAttachedLight(model, anchor, wagonNode))
            flares_.push_back(flare);
}

void Flares::blink(const Train& train) const
{
    if (flares_.empty())
        return;
    const FlareLook look = flareLookOf(train);
    for (Light* flare : flares_) {
        flare->setColour(look.colour);
        flare->setOn(look.lit);
    }
}

} // namespace ferrovane
