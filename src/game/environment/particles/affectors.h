#pragma once

#include "game/environment/particles/particle_pool.h"
#include "game/environment/particles/scene_object.h"
#include "game/environment/particles/spread.h"

namespace ferrovane {

// These hold for the whole game. Only an affector that is loaded from a package changes them.
inline float gravity = 981.0f;   ///< in cm/s²
inline float airDensity = 1.21f; ///< what the masses of particles are measured against

/// Changes the particles of the emitters that link it, or of all of them when it is global.
class Affector : public SceneObject {
public:
    /// One step for every live particle.
    virtual void affect(float dt, ParticlePool& particles) = 0;
    /// One step for a trial particle, whether or not the affector is disabled.
    virtual void affectOne(Vec3& /*velocity*/, float /*mass*/, float /*dt*/) {}

    /// An affector does not know its direction before the host has updated it.
    bool isReady() const { return isReady_; }
    void restart() { isReady_ = false; }

    /// A new T on "ENV_TRANSFORM" > "ENVIRONMENT". Without a parent it hangs under the world's root.
    template <typename T>
    static T& create(SceneNode* parent, ObjectLayer layer)
    {
        T& affector = createObject<T>(layer);
        affector.createNodes("ENV_TRANSFORM", "ENVIRONMENT", parent);
        return affector;
    }

protected:
    /// Takes the node's direction. An affector draws nothing and has no bounds.
    void advance(const Matrix4& world) override;

    /// The node's Z axis in the world.
    Vec3 direction() const { return direction_; }

private:
    Vec3 direction_;
    bool isReady_ = false;
};

/// Spins each particle at its own speed.
class RotationAffector final : public Affector {
public:
    static constexpr ClassId kClassId = ClassId::RotationAffector;

    void affect(float dt, ParticlePool& particles) override;
};

/// Grows or shrinks each particle at its own speed.
class ResizeAffector final : public Affector {
public:
    static constexpr ClassId kClassId = ClassId::ResizeAffector;

    void affect(float dt, ParticlePool& particles) override;
};

/// Pulls particles along its direction against their buoyancy, and brakes them in the air.
class GravityDragAffector final : public Affector {
public:
    static constexpr ClassId kClassId = ClassId::GravityDragAffector;

    void affect(float dt, ParticlePool& particles) override;
    void affectOne(Vec3& velocity, float mass, float dt) override;
};

/// Pushes particles along its direction in gusts, the light ones most. A gust's time runs with every
/// call, so a wind that many emitters share changes that much sooner.
class WindAffector final : public Affector {
public:
    static constexpr ClassId kClassId = ClassId::WindAffector;

    void affect(float dt, ParticlePool& particles) override;
    void affectOne(Vec3& velocity, float mass, float dt) override;

    /// In cm/s² on a particle as light as air, and in seconds. The next step draws a new gust.
    void setGusts(Spread strength, Spread duration);
    Spread strength() const { return strength_; }
    Spread duration() const { return duration_; }

private:
    /// Advances the gust, and answers what it adds to the velocity of a particle of mass 1.
    Vec3 blow(float dt);

    Spread strength_;
    Spread duration_;
    float gustStrength_ = 0;
    float gustDuration_ = 0;
    float gustTimer_ = 0;
};

inline constexpr auto createRotationAffector = Affector::create<RotationAffector>;
inline constexpr auto createResizeAffector = Affector::create<ResizeAffector>;
inline constexpr auto createGravityDragAffector = Affector::create<GravityDragAffector>;
inline constexpr auto createWindAffector = Affector::create<WindAffector>;

/// Null when the handle names no affector, or one that is gone.
Affector* affectorFromHandle(ObjectHandle handle);

/// Affectors in the order in which they were added, each once. It owns none and passes over any that is gone.
class AffectorList {
public:
    void add(const Affector& affector);
    void clear() { handles_ = std::vector<ObjectHandle>(); }
    /// Of the affectors that still exist.
    std::vector<ObjectHandle> handles() const;

    /// One step of every affector that is ready.
    void affect(float dt, ParticlePool& particles) const;
    /// Stops with false at the first affector that is not ready.
    bool affectOne(Vec3& velocity, float mass, float dt) const;

private:
    std::vector<ObjectHandle> handles_;
};

/// What acts on every emitter, after its own affectors.
const AffectorList& globalAffectors();
void addGlobalAffector(const Affector& affector);
void clearGlobalAffectors();

} // namespace ferrovane
