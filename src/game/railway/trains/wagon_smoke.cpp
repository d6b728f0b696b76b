#include "game/railway/trains/wagon_smoke.h"

#include "game/environment/particles/smoke_emitter.h"

namespace ferrovane {
namespace {

// The angles are kept in radians as they are tuned, not worked out from degrees: for 20, 40 and 10 degrees
// the tuned values lie one float step above the worked ones.
constexpr float kNarrowCone = 0.34906587f;            // 20 degrees
constexpr float kWideCone = 0.69813174f;              // 40 degrees
constexpr float kSmokeSpin = 0.78539819f;             // 45 degrees
constexpr float kSteamSpin = 0.17453294f;             // 10 degrees
constexpr Spread kAnyRotation{1.5707964f, 1.553343f}; // 90 degrees, give or take 89

/// What smoke or steam looks like, whatever the train does.
struct Vapour {
    ColourSpread colour;
    float spin;
};

constexpr Vapour kSmoke{{{0.2f, 0.15f}, {0.2f, 0}, {0.2f, 0}, true}, kSmokeSpin};
constexpr Vapour kSteam{{{0.75f, -0.25f}, {0.75f, 0}, {0.75f, 0}, true}, kSteamSpin};

struct Plume {
    const Vapour& vapour;
    float cone;
    Spread size;
    Spread resizeSpeed;
    Spread velocity;
    /// Its mean is how much heavier than air a puff is.
    Spread excessMass;
    float liveTime;
    unsigned maxParticles;
};

// clang-format off
//                                    cone         size       growth    velocity     mass           life  count
constexpr Plume kFirstSmoke  {kSmoke, kNarrowCone, {90, 20},  {80, 30}, {2000, 500}, {0, 0.01f},    5,    200};
constexpr Plume kIdleSmoke   {kSmoke, kWideCone,   {35, 5},   {60, 20}, {300, 50},   {-0.7f, 0.1f}, 2.5f, 100};
constexpr Plume kLabourSmoke {kSmoke, kNarrowCone, {90, 20},  {60, 20}, {600, 50},   {-0.5f, 0.1f}, 3.5f, 100};
constexpr Plume kRunningSmoke{kSmoke, kNarrowCone, {90, 20},  {80, 30}, {2000, 500}, {0, 0.1f},     5,    200};
constexpr Plume kIdleSteam   {kSteam, kNarrowCone, {100, 20}, {-15, 5}, {1000, 50},  {-0.4f, 0.1f}, 2,    80};
constexpr Plume kRunningSteam{kSteam, kNarrowCone, {100, 50}, {-25, 5}, {1500, 500}, {-0.3f, 0.1f}, 2,    80};
// clang-format on

void tune(SmokeEmitter* emitter, const Plume& plume)
{
    if (!emitter)
        return;
    emitter->params = {.devAngle = plume.cone,
                       .size = plume.size,
                       .resizeSpeed = plume.resizeSpeed,
                       .rotation = kAnyRotation,
                       .rotationSpeed = {0, plume.vapour.spin},
                       .velocity = plume.velocity,
                       .mass = {airDensity + plume.excessMass.mean, plume.excessMass.variation},
                       .colour = plume.vapour.colour};
    emitter->setLiveTime(plume.liveTime);
    emitter->setMaxParticles(plume.maxParticles);
}

// The affectors hang under the world's root, and stay there until the level goes.
SmokeEmitter* createEmitter(SceneNode* place, ObjectLayer layer, const Plume& plume)
{
    if (!place)
        return nullptr;
    const Affector& resize = createResizeAffector(nullptr, layer);
    const Affector& rotation = createRotationAffector(nullptr, layer);
    SmokeEmitter& emitter = createSmokeEmitter(place, layer);
    emitter.addAffector(resize);
    emitter.addAffector(rotation);
    tune(&emitter, plume);
    return &emitter;
}

void setSteamForState(SmokeEmitter* emitter, SoundState state)
{
    if (state == SoundState::Idle)
        tune(emitter, kIdleSteam);
    else if (state == SoundState::Go)
        tune(emitter, kRunningSteam);
}

} // namespace

void WagonSmoke::build(const WagonModel& model, SceneNode& wagonNode, ObjectLayer layer)
{
    const auto create = [&](std::string_view anchorName, std::string_view nodeName, const Plume& plume) {
        return createEmitter(model.createAnchorNode(anchorName, nodeName, wagonNode, layer), layer, plume);
    };
    smoke_ = create("tr:$ap_smoke", "smoke_tfm_inst", kFirstSmoke);
    steam_ = {create("tr:$ap_steamL", "steaml_tfm_inst", kRunningSteam),
              create("tr:$ap_steamR", "steamr_tfm_inst", kRunningSteam)};
}

void WagonSmoke::setSmokeForState(SoundState state) const
{
    for (SmokeEmitter* steam : steam_)
        setSteamForState(steam, state);
    if (state == SoundState::Idle)
        tune(smoke_, kIdleSmoke);
    else
        tune(smoke_, state == SoundState::Go ? kRunningSmoke : kLabourSmoke);
}

void WagonSmoke::setInTunnel(bool inTunnel) const
{
    if (smoke_)
        smoke_->setDisabled(inTunnel);
}

} // namespace ferrovane
