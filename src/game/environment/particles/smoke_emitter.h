#pragma once

#include "game/environment/particles/particle_emitter.h"
#include "game/environment/particles/smoke_params.h"

#include <optional>

namespace ferrovane {

/// Smoke and steam: puffs thrown in a cone around the Z axis, which fade over their last second.
class SmokeEmitter final : public ParticleEmitter {
public:
    static constexpr ClassId kClassId = ClassId::SmokeEmitter;

    SmokeEmitter();

    void drawParticles(const Matrix4& world, const Matrix4& camera) override;
    bool measureBounds(BoundingBox& box) override;

    void setColour(const ColourSpread& colour) { params.colour = colour; }
    float liveTime() const { return liveTime_; }
    void setLiveTime(float seconds);
    unsigned maxParticles() const { return maxParticles_; }
    /// How many are alive at a time, at the highest quality. The pool keeps the size of the first update.
    void setMaxParticles(unsigned count);
    /// Also makes one particle due at once.
    void recomputePeriod();

    SmokeParams params;
    /// Of the parameter file; empty when there is none.
    std::string name;
    PolygonTemplate polygon = makeRectangleTemplate();

private:
    void init() override;
    void emit(float dt, const Matrix4& world) override;

    void followQuality();
    int takeDueParticles();
    Particle makeParticle(const Matrix4& world) const;
    void fadeOldParticles();

    float liveTime_ = 10;
    unsigned maxParticles_ = 100;
    float multiplier_ = 1;
    const CvarRecord* multiplierVar_ = nullptr;
    float period_ = 0;
    /// Time that has not been spent on births yet.
    float accumulator_ = 0;
    std::optional<ParticleMesh> mesh_;
};

inline constexpr auto createSmokeEmitter = ParticleEmitter::create<SmokeEmitter>;

} // namespace ferrovane
