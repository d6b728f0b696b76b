#pragma once

#include "game/environment/particles/particle_emitter.h"

#include <optional>

namespace ferrovane {

/// What drops and flakes are born with. Centimetres, seconds and radians.
struct WeatherParams {
    Spread size{100, 0};
    Spread rotation;
    Spread rotationSpeed;
    /// Along the emitter's Z axis.
    Spread velocity{gravity, 0};
    ColourSpread colour;
    std::string dropTexture;
    std::string streakTexture;
};

/// Rain or snow. It falls through one cube, which is drawn wrapped around the camera wherever that goes.
class WeatherEmitter final : public ParticleEmitter {
public:
    static constexpr ClassId kClassId = ClassId::WeatherEmitter;
    /// Half the edge of the cube.
    static constexpr float kHalfSize = 2000;
    // How much denser than air they are.
    static constexpr float kRainExcessMass = 30;
    static constexpr float kSnowExcessMass = 3;

    WeatherEmitter();

    void drawParticles(const Matrix4& world, const Matrix4& camera) override;
    // The weather is always in view, so it has no bounds to give.

    /// Draws the drops that are seen from the side as streaks.
    void setStreakMode(bool on);
    void setWeatherMass(Spread mass);
    unsigned capacity() const { return capacity_; }
    /// The size that the first update gives the pool. It is also the target count until that is set.
    void setCapacity(unsigned capacity);
    unsigned targetCount() const { return targetCount_; }
    /// How many particles the rate of births aims to keep alive.
    void setTargetCount(unsigned count);

    /// Lets a trial drop fall through the cube, which gives the particles their life and rate of births.
    /// While an affector is not ready, these stay as they were.
    void computeWeatherFallTime();
    /// In seconds; 0 before it has been measured.
    float fallTime() const { return fallTime_; }

    WeatherParams params;

private:
    void init() override;
    void emit(float dt, const Matrix4& world) override;

    std::optional<float> measureFallTime() const;
    Particle makeParticle(Vec3 direction) const;
    /// False when the engine refused them: then nothing is shown.
    bool createMeshes();
    void wrapAround(const Matrix4& camera);
    void splitByViewAngle(Vec3 eye);
    void buildStreakQuads(Vec3 eye);

    Spread mass_{airDensity + kRainExcessMass, 0};
    unsigned capacity_ = 10;
    unsigned targetCount_ = 10;
    float fallTime_ = 0;
    bool isFallTimeCurrent_ = false;
    float period_ = 0;
    /// The time since the last births.
    float accumulator_ = 0;

    bool isStreakMode_ = false;
    PolygonTemplate dropTemplate_ = makeRectangleTemplate({19, 19}, {21, 21});
    PolygonTemplate streakTemplate_ = makeRectangleTemplate({4, 19.5f}, {21, 20.5f});
    std::optional<ParticleMesh> dropMesh_;
    std::optional<ParticleMesh> streakMesh_;

    // Rewritten by every draw
    std::vector<Vec3> displayPositions_;
    std::vector<int> drops_;
    std::vector<int> streaks_;
};

/// Without a parent it hangs under the world's root.
WeatherEmitter& createWeatherEmitter(unsigned capacity, ObjectLayer layer, SceneNode* parent);

} // namespace ferrovane
