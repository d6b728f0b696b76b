#pragma once

#include "base/colour.h"

#include <vector>

namespace ferrovane {

/// A quantity and its change per second, which an affector applies.
struct Drifting {
    float value = 0;
    float speed = 0;
};

/// A particle at its birth. Lengths are centimetres, times seconds, angles radians.
struct Particle {
    float life = 0;
    Vec3 position;
    Vec3 velocity;
    /// A density: a particle lighter than airDensity rises.
    float mass = 0;
    Drifting size;
    Drifting rotation;
    Colour32 colour = kWhite;
};

/// Forces are divided by the mass, so nothing weighs less than this.
inline constexpr float kLightestMass = 0.001f;

/// An emitter's particles, one array to an attribute. Only initParticlePool allocates.
class ParticlePool {
public:
    static constexpr unsigned kMaxCapacity = 65536;
    static constexpr int kFull = -1;

    /// Empties the pool and makes room for that many particles, kMaxCapacity at most.
    void initParticlePool(unsigned capacity);
    /// Answers the particle's index, or kFull.
    int spawnParticle(const Particle& particle);
    /// Frees the particles whose life is below 0.
    void removeDead();
    void growOlder(float dt);
    void move(float dt);

    int capacity() const { return static_cast<int>(life.size()); }
    int liveCount() const { return static_cast<int>(active_.size()); }
    int freeCount() const { return static_cast<int>(freeIndices_.size()); }
    /// The indices of the live particles, the oldest first.
    const std::vector<int>& active() const { return active_; }

    std::vector<float> life; ///< what is left of it
    std::vector<float> age;
    std::vector<Vec3> position;
    std::vector<Vec3> velocity;
    std::vector<float> mass;
    std::vector<Drifting> size;
    std::vector<Drifting> rotation;
    std::vector<Colour32> colour;

private:
    std::vector<int> freeIndices_;
    std::vector<int> active_;
};

/// A pool's capacity from a file or the console. One out of range is logged and becomes the nearest.
unsigned checkedCapacity(long long count, const char* source);

} // namespace ferrovane
