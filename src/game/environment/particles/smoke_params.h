#pragma once

#include "game/environment/particles/affectors.h"

#include <array>

namespace ferrovane {

/// What the particles of a smoke emitter are born with. Centimetres, seconds and radians.
struct SmokeParams {
    /// Half the angle of the cone around the emitter's Z axis.
    float devAngle = 0;
    /// Half the side of the quad.
    Spread size{1, 1};
    Spread resizeSpeed;
    Spread rotation;
    Spread rotationSpeed;
    Spread velocity;
    Spread mass{airDensity, 0};
    ColourSpread colour;

    friend bool operator==(const SmokeParams&, const SmokeParams&) = default;
};

/// One number of a SmokeParams, as parameter files and packages store it.
struct SmokeField {
    std::string_view key;
    float& value;
    bool isAngle = false;

    // Angles are stored in degrees.
    float stored() const { return isAngle ? value * kDegreesPerRadian : value; }
    /// An unusable number changes nothing.
    void restore(float number) const
    {
        value = usableOr(isAngle ? number * kRadiansPerDegree : number, value);
    }
};

inline constexpr std::size_t kSmokeFieldCount = 19;

/// In the order in which a package stores them.
std::array<SmokeField, kSmokeFieldCount> smokeFields(SmokeParams& params);

class SmokeEmitter;

// The parameter file of an emitter is "ptcl/NAME.cfg". A name that leads out of that folder fails.

/// What the file leaves out stays as it is. False when there is no such file.
bool loadParticleParams(SmokeEmitter& emitter);
/// Leaves a file that exists alone, for somebody may have edited it, and answers true.
bool saveParticleParams(const SmokeEmitter& emitter);

} // namespace ferrovane
