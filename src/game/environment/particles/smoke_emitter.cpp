/*
 * Turns elapsed time into puffs of smoke and draws them as quads that face the camera. Each emit
 * adds its time to accumulator_, takes the whole periods out as births and then fades the puffs
 * near their end. The period depends on life time, particle count and a quality multiplier from a
 * console variable, so a change to one of these must be followed by recomputePeriod.
 */
#include "game/environment/particles/smoke_emitter.h"

#include "base/asked_names.h"
#include "game/environment/cvars.h"
#include "game/environment/particles/depth_sort.h"

namespace ferrovane {
namespace {

constexpr std::string_view kTexture = askedTexture("ptcl/smoke");
constexpr float kFadeSeconds = 1;

/// A unit vector that is at most that angle off the Z axis.
Vec3 drawDirection(float halfAngle)
{
    // The tilt takes both signs, so half a turn is enough to cover the whole cone. A tilt of 0
    // gives the Z axis itself.
    const float tilt = random15::between(-halfAngle, halfAngle);
    const float turn = random15::between(0, kPi);
    return {std::sin(tilt) * std::sin(turn), -std::sin(tilt) * std::cos(turn), std::cos(tilt)};
}

} // namespace

SmokeEmitter::SmokeEmitter()
{
    followQuality();
    // Needed even after followQuality, which returns early when the multiplier is still 1 and
    // would leave the period at 0, where nothing is emitted.
    recomputePeriod();
}

void SmokeEmitter::setLiveTime(float seconds)
{
    liveTime_ = seconds;
    recomputePeriod();
}

void SmokeEmitter::setMaxParticles(unsigned count)
{
    maxParticles_ = count;
    recomputePeriod();
}

void SmokeEmitter::recomputePeriod()
{
    period_ = emissionPeriod(liveTime_, static_cast<float>(maxParticles_) * multiplier_);
    accumulator_ = period_;
}

void SmokeEmitter::init()
{
    particles_.initParticlePool(maxParticles_);
    if (!mesh_)
        mesh_ = createParticleMesh(polygon, kTexture, BlendMode::Alpha);
}

void SmokeEmitter::emit(float dt, const Matrix4& world)
{
    if (isDisabled())
        return;
    accumulator_ += dt;
    followQuality();
    for (int due = takeDueParticles(); due > 0; --due)
        particles_.spawnParticle(makeParticle(world));
    fadeOldParticles();
}

void SmokeEmitter::followQuality()
{
    if (!multiplierVar_)
        multiplierVar_ = hostEngine().findCvar(kSmokeCountCvar);
    const float multiplier = floatOr(multiplierVar_, multiplier_);
    // Without this return, every emit would refill the accumulator and so give birth to a particle
    // each time.
    if (multiplier == multiplier_)
        return;
    multiplier_ = multiplier;
    recomputePeriod();
}

int SmokeEmitter::takeDueParticles()
{
    if (period_ <= 0 || accumulator_ < period_)
        return 0;
    // With a period of 0.25 and 0.875 accumulated, 3 are due and 0.125 is carried over. Births
    // that find no free slot are dropped, not postponed, because their time has already been taken
    // out.
    const int due = truncateToInt(double{accumulator_} / period_);
    accumulator_ = std::fmod(accumulator_, period_);
    return std::min(due, particles_.freeCount());
}

Particle SmokeEmitter::makeParticle(const Matrix4& world) const
{
    // Position and direction are taken through the world matrix at birth, so puffs already in the
    // air do not follow an emitter that moves.
    Particle particle{.life = liveTime_, .position = world.translation()};
    const Vec3 direction = transformVector(world, drawDirection(params.devAngle));
    particle.size = {params.size.draw(), params.resizeSpeed.draw()};
    particle.rotation = {params.rotation.draw(), params.rotationSpeed.draw()};
    particle.velocity = direction * params.velocity.draw();
    particle.colour = params.colour.draw();
    particle.mass = params.mass.draw();
    return particle;
}

void SmokeEmitter::fadeOldParticles()
{
    // Puffs below 0 are skipped, as their alpha would be negative. One with 0.25 seconds left gets
    // alpha 0.25, and a life time under a second starts out partly faded.
    for (const int i : particles_.active())
        if (const float life = particles_.life[i]; life >= 0 && life < kFadeSeconds)
            particles_.colour[i].setAlphaFromFloat(life / kFadeSeconds);
}

bool SmokeEmitter::measureBounds(BoundingBox& box)
{
    if (!mesh_)
        return true;
    mesh_->particleBounds(box, particles_);
    // Only draw shows it again, and the host leaves that out when the box is out of view.
    mesh_->hide();
    return true;
}

void SmokeEmitter::drawParticles(const Matrix4& /*world*/, const Matrix4& camera)
{
    if (particles_.liveCount() == 0 || !meshParent() || !mesh_)
        return;
    // Alpha blending mixes a puff with what is already drawn, so the farthest must come first.
    const auto order = sortBackToFront(particles_.active(), particles_.position, camera);
    mesh_->buildFacingQuads(order, particles_, particles_.position, camera);
    mesh_->hangAloneUnder(*meshParent());
}

} // namespace ferrovane
