#pragma once

#include "game/environment/particles/affectors.h"
#include "game/environment/particles/particle_mesh.h"

namespace ferrovane {

// The shares of smoke and cloud particles that the graphics quality allows.
inline constexpr std::string_view kSmokeCountCvar = "v_ptcl_emitor_max_count_mult";
inline constexpr std::string_view kCloudCountCvar = "v_ptcl_cloud_max_count_mult";

void registerParticleCvars();

/// Owns a pool of particles and simulates it in fixed steps of the host's timer, whatever the frame rate.
class ParticleEmitter : public SceneObject {
public:
    static constexpr int kStepMilliseconds = 20;
    static constexpr float kStepSeconds = 0.02f;

    void addAffector(const Affector& affector) { affectors_.add(affector); }
    void clearAffectors() { affectors_.clear(); }
    const AffectorList& affectors() const { return affectors_; }
    const ParticlePool& particles() const { return particles_; }

    /// The transform node below the emitter's own. It undoes the emitter's placement, so that the meshes
    /// under it are in world coordinates. An emitter that has none does nothing.
    SceneNode* meshParent() const { return meshParent_; }
    void setMeshParent(SceneNode* meshParent) { meshParent_ = meshParent; }
    /// The next update begins with init.
    void restart() { isInitialised_ = false; }

    /// A new T on "PARTICLE_TRANSFORM" > "PARTICLE" > "PTCL_MSH_INV_TRANSFORM". Without a parent it hangs
    /// under the world's root.
    template <typename T>
    static T& create(SceneNode* parent, ObjectLayer layer)
    {
        T& emitter = createObject<T>(layer);
        emitter.createEmitterNodes(parent);
        return emitter;
    }

protected:
    void drawParticles(const Matrix4& world, const Matrix4& camera) override = 0;
    virtual void init() = 0;
    /// Ends each update that ran steps; dt is their sum.
    virtual void emit(float dt, const Matrix4& world) = 0;
    /// Whether time and affectors act on the particles.
    virtual bool simulates() const { return true; }

    /// One step of all affectors on a trial particle. False when one of them is not ready.
    bool runAffectorsOnVelocity(Vec3& velocity, float mass, float dt) const;
    /// A mesh under meshParent with room for the whole pool. None when the engine has refused one of the
    /// emitter's objects, now or before: that is logged once, and the emitter draws nothing from then on.
    std::optional<ParticleMesh> createParticleMesh(const PolygonTemplate& polygon, std::string_view texture,
                                                   BlendMode blendMode);
    bool isRefused() const { return isRefused_; }

    ParticlePool particles_;

private:
    void createEmitterNodes(SceneNode* parent);
    void advance(const Matrix4& world) final;
    int takeDueSteps();
    void step();

    SceneNode* meshParent_ = nullptr;
    AffectorList affectors_;
    bool isInitialised_ = false;
    bool isRefused_ = false;
    double lastTime_ = 0;
    /// Time before lastTime_ that did not fill a step.
    double remainder_ = 0;
};

/// The seconds between two births that keep `count` particles of that life alive; 0 when none can be.
float emissionPeriod(float life, float count);

} // namespace ferrovane
