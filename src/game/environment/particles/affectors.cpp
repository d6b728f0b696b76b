/*
 * Changes the velocity, rotation and size of pooled particles step by step, and keeps the list of
 * affectors that act on all emitters. The host's update gives an affector its direction through
 * advance, and until then the lists do not use it. A list holds weak handles and resolves them at
 * each step, so an affector may disappear between two steps. Forces have two forms, one for a
 * whole pool and one for a single trial particle, which share their formula.
 */
#include "game/environment/particles/affectors.h"

#include <algorithm>

namespace ferrovane {
namespace {

/// The share of its speed that a particle as light as air loses in a second.
constexpr float kDragRate = 10;

AffectorList globalList;

void drift(std::vector<Drifting>& quantities, const std::vector<int>& active, float dt)
{
    for (const int i : active)
        quantities[i].value += dt * quantities[i].speed;
}

/// `pull` is what gravity adds in a vacuum, `drag` what air takes of the lightest particles' speed.
Vec3 afterFalling(Vec3 velocity, float airPerMass, Vec3 pull, float drag)
{
    // A particle lighter than air is braked as air itself. Drag may stop a particle, but never turns it
    // round. (Written so, the two limits need no branch: masses lie on both sides of the air's.)
    const float lost = std::min(std::min(drag, drag * airPerMass), 1.0f);
    // With airPerMass at 0.5, half the pull remains and half of drag is lost. With 2, the pull is
    // reversed, so the particle rises, and the loss stays at drag itself.
    return velocity + pull * (1 - airPerMass) - velocity * lost;
}

} // namespace

void Affector::advance(const Matrix4& world)
{
    direction_ = world.zAxis();
    isReady_ = true;
}

void RotationAffector::affect(float dt, ParticlePool& particles)
{
    if (!isDisabled())
        drift(particles.rotation, particles.active(), dt);
}

void ResizeAffector::affect(float dt, ParticlePool& particles)
{
    if (!isDisabled())
        drift(particles.size, particles.active(), dt);
}

void GravityDragAffector::affect(float dt, ParticlePool& particles)
{
    if (isDisabled())
        return;
    const Vec3 pull = direction() * (dt * gravity);
    const float air = airDensity;
    for (const int i : particles.active())
        particles.velocity[i] =
            afterFalling(particles.velocity[i], air / particles.mass[i], pull, kDragRate * dt);
}

void GravityDragAffector::affectOne(Vec3& velocity, float mass, float dt)
{
    velocity = afterFalling(velocity, airDensity / mass, direction() * (dt * gravity), kDragRate * dt);
}

void WindAffector::affect(float dt, ParticlePool& particles)
{
    if (isDisabled())
        return;
    // Drawn once for the whole pool. Inside the loop, each particle would move the gust's time on
    // by dt.
    const Vec3 push = blow(dt);
    for (const int i : particles.active())
        particles.velocity[i] += push * (1 / particles.mass[i]);
}

void WindAffector::affectOne(Vec3& velocity, float mass, float dt)
{
    velocity += blow(dt) / mass;
}

void WindAffector::setGusts(Spread strength, Spread duration)
{
    strength_ = strength;
    duration_ = duration;
    gustStrength_ = strength.mean;
    gustDuration_ = duration.mean;
    // A timer level with the duration meets the test in blow, which is what makes the next call
    // draw.
    gustTimer_ = duration.mean;
}

Vec3 WindAffector::blow(float dt)
{
    // The call that draws a gust adds no time to it. With a duration of 2 and a dt of 0.5, the
    // timer reaches 2 on the fourth call after the draw, and the fifth draws again. A duration of
    // 0 gives a new gust at every call.
    if (gustDuration_ <= gustTimer_) {
        gustStrength_ = strength_.draw();
        gustTimer_ = 0;
        gustDuration_ = duration_.draw();
    } else {
        gustTimer_ += dt;
    }
    // The density cancels out when the caller divides by a mass equal to it, which leaves dt times
    // the strength.
    return direction() * (dt * airDensity * gustStrength_);
}

Affector* affectorFromHandle(ObjectHandle handle)
{
    // The class is checked before the cast, so a handle to some other kind of object gives null. A
    // new affector class needs a case here, or the lists will pass over it.
    switch (handle.classId()) {
    case RotationAffector::kClassId:
    case ResizeAffector::kClassId:
    case GravityDragAffector::kClassId:
    case WindAffector::kClassId:
        return static_cast<Affector*>(resolveHandle(handle));
    default:
        return nullptr;
    }
}

void AffectorList::add(const Affector& affector)
{
    const ObjectHandle handle = weakHandle(affector.handle());
    if (std::ranges::find(handles_, handle) == handles_.end())
        handles_.push_back(handle);
}

std::vector<ObjectHandle> AffectorList::handles() const
{
    std::vector<ObjectHandle> living;
    for (const ObjectHandle handle : handles_)
        if (const Affector* affector = affectorFromHandle(handle))
            living.push_back(affector->handle());
    // These are the handles the affectors give of themselves, not the weak ones that the list
    // stores.
    return living;
}

void AffectorList::affect(float dt, ParticlePool& particles) const
{
    for (const ObjectHandle handle : handles_)
        if (Affector* affector = affectorFromHandle(handle); affector && affector->isReady())
            affector->affect(dt, particles);
}

bool AffectorList::affectOne(Vec3& velocity, float mass, float dt) const
{
    for (const ObjectHandle handle : handles_) {
        Affector* affector = affectorFromHandle(handle);
        if (!affector)
            continue;
        // The affectors before this one have already changed the velocity, so after false it is
        // only partly stepped.
        if (!affector->isReady())
            return false;
        // The affectors divide by the mass, so a mass of 0 is raised to the lightest one allowed.
        affector->affectOne(velocity, std::max(kLightestMass, mass), dt);
    }
    return true;
}

const AffectorList& globalAffectors()
{
    return globalList;
}

void addGlobalAffector(const Affector& affector)
{
    globalList.add(affector);
}

void clearGlobalAffectors()
{
    globalList.clear();
}

} // namespace ferrovane
