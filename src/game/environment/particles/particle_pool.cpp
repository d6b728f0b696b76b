/*
 * Keeps particles in parallel arrays whose slots never move, so an index names the same particle
 * from its birth to its removal. Each index sits either in active_ or in freeIndices_:
 * spawnParticle moves it to the first and removeDead moves it back. growOlder only changes the
 * numbers, so a particle that has run out stays active until removeDead is called.
 */
#include "game/environment/particles/particle_pool.h"

#include "game/core/log.h"

#include <algorithm>
#include <numeric>

namespace ferrovane {

void ParticlePool::initParticlePool(unsigned capacity)
{
    const std::size_t count = std::min(capacity, kMaxCapacity);
    life.assign(count, 0);
    age.assign(count, 0);
    position.assign(count, {});
    velocity.assign(count, {});
    mass.assign(count, 0);
    size.assign(count, {});
    rotation.assign(count, {});
    colour.assign(count, kWhite);

    active_.clear();
    active_.reserve(count);
    freeIndices_.resize(count);
    // Filled from the back, where spawnParticle takes its index: a count of 3 gives 2, 1, 0, and
    // slot 0 is used first.
    std::iota(freeIndices_.rbegin(), freeIndices_.rend(), 0);
}

int ParticlePool::spawnParticle(const Particle& particle)
{
    if (freeIndices_.empty())
        return kFull;
    const int i = freeIndices_.back();
    freeIndices_.pop_back();
    active_.push_back(i);

    life[i] = particle.life;
    age[i] = 0;
    position[i] = particle.position;
    velocity[i] = particle.velocity;
    mass[i] = std::max(kLightestMass, particle.mass);
    size[i] = particle.size;
    rotation[i] = particle.rotation;
    colour[i] = particle.colour;
    return i;
}

void ParticlePool::removeDead()
{
    // Compacts in place without changing the order: from 4, 7, 9 with 7 dead, 4, 9 remain.
    std::size_t kept = 0;
    for (const int i : active_) {
        if (life[i] < 0)
            freeIndices_.push_back(i);
        else
            active_[kept++] = i;
    }
    active_.resize(kept);
}

void ParticlePool::growOlder(float dt)
{
    for (const int i : active_) {
        life[i] -= dt;
        age[i] += dt;
    }
}

void ParticlePool::move(float dt)
{
    for (const int i : active_)
        position[i] += velocity[i] * dt;
}

unsigned checkedCapacity(long long count, const char* source)
{
    // Clamped before the cast, or a negative count would wrap to a huge one: -5 becomes 0.
    const auto capacity = static_cast<unsigned>(std::clamp<long long>(count, 0, ParticlePool::kMaxCapacity));
    if (capacity != count)
        logMessage(LogKind::Message, "W/TKV %s is %lld, which is out of range: using %u", source, count,
                   capacity);
    return capacity;
}

} // namespace ferrovane
