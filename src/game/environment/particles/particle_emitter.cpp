/*
 * Runs an emitter's update: advance turns elapsed host time into whole steps, lets affectors act
 * and particles age in each, then moves the particles and has the derived class emit. It also
 * makes the nodes and meshes that derived emitters draw with.
 */
#include "game/environment/particles/particle_emitter.h"

#include "game/core/log.h"

namespace ferrovane {

void registerParticleCvars()
{
    for (const std::string_view name : {kSmokeCountCvar, kCloudCountCvar})
        hostEngine().registerCvar(name, CvarRecord::ofFloat(1));
}

void ParticleEmitter::advance(const Matrix4& world)
{
    Transform* meshTransform = transformOfNode(meshParent_);
    if (!meshTransform)
        return;
    if (!isInitialised_) {
        init();
        isInitialised_ = true;
        // Counting starts here, so time spent before the first update or a restart brings no burst
        // of steps.
        lastTime_ = host().timer().now();
    }
    meshTransform->setMatrix(invertMatrix4(world));

    const int steps = takeDueSteps();
    if (steps == 0)
        return;
    particles_.removeDead();
    if (simulates())
        for (int i = 0; i < steps; ++i)
            step();
    // Movement covers all the steps at once, and emit comes last, so newborns are not aged or
    // moved by the calls above. Both also run when simulates is false.
    const float dt = static_cast<float>(steps) * kStepSeconds;
    particles_.move(dt);
    emit(dt, world);
}

int ParticleEmitter::takeDueSteps()
{
    const double now = host().timer().now();
    const double elapsed = now - lastTime_ + remainder_;
    // 50 ms give 50 / 20 = 2 steps and leave 0.01 s in remainder_. 15 ms give none, and lastTime_
    // stays put, so the time adds up until a step is full.
    const int steps = truncateToInt(elapsed * 1000) / kStepMilliseconds;
    if (steps <= 0)
        return 0;
    remainder_ = elapsed - steps * kStepMilliseconds * 0.001;
    lastTime_ = now;
    return steps;
}

void ParticleEmitter::step()
{
    affectors_.affect(kStepSeconds, particles_);
    globalAffectors().affect(kStepSeconds, particles_);
    particles_.growOlder(kStepSeconds);
}

bool ParticleEmitter::runAffectorsOnVelocity(Vec3& velocity, float mass, float dt) const
{
    return affectors_.affectOne(velocity, mass, dt) && globalAffectors().affectOne(velocity, mass, dt);
}

std::optional<ParticleMesh> ParticleEmitter::createParticleMesh(const PolygonTemplate& polygon,
                                                                std::string_view texture, BlendMode blendMode)
{
    if (isRefused_)
        return std::nullopt;
    // A refused object costs this emitter its drawing, not the game.
    try {
        return ParticleMesh(polygon, createParticleMaterial(texture, blendMode, layerOf(*this)),
                            particles_.capacity(), *meshParent_);
    } catch (const TableFull& refusal) {
        isRefused_ = true;
        logMessage(LogKind::Message, "E/TKV a particle emitter draws nothing: %s", refusal.what());
        return std::nullopt;
    }
}

void ParticleEmitter::createEmitterNodes(SceneNode* parent)
{
    createNodes("PARTICLE_TRANSFORM", "PARTICLE", parent);
    meshParent_ = &createTransformChildNode(node(), layerOf(*this)).node;
    meshParent_->setName("PTCL_MSH_INV_TRANSFORM");
}

float emissionPeriod(float life, float count)
{
    // A life of 2 and a count of 50 give 0.04. NaN fails the comparisons, and a quotient that
    // overflows to infinity becomes 0 below.
    const float period = life > 0 && count > 0 ? life / count : 0;
    return std::isfinite(period) ? period : 0;
}

} // namespace ferrovane
