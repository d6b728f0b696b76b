#pragma once

#include "base/asked_names.h"
#include "game/environment/particles/particle_emitter.h"

#include <array>
#include <optional>

namespace ferrovane {

struct CloudPuff {
    /// In world space.
    Vec3 position;
    /// The side of its square.
    float size = 0;

    friend bool operator==(const CloudPuff&, const CloudPuff&) = default;
};

/// A cloud: puffs that never move or age, lit by the sun and shadowing one another.
class CloudEmitter final : public ParticleEmitter {
public:
    static constexpr ClassId kClassId = ClassId::CloudEmitter;
    /// Lighting compares every puff with every other, so many more than this would stall the game.
    static constexpr unsigned kMaxPuffs = 16384;

    void drawParticles(const Matrix4& world, const Matrix4& camera) override;
    bool measureBounds(BoundingBox& box) override;

    /// Replaces the puffs. The next update lights them all.
    void place(std::span<const CloudPuff> puffs);
    std::vector<CloudPuff> exportParticles() const;
    /// Places the puffs of a text file: their count, then a line "x, y, z" for each, relative to the
    /// cloud's transform, then a line with the size of each. What is missing at the end is 0.
    void loadTextFile(std::string_view fileName);

    const std::string& texture() const { return texture_; }
    /// Has no effect once the cloud has been drawn.
    void setTexture(std::string_view name) { texture_ = name; }

    /// Kept in packages, and otherwise unused.
    std::array<float, 3> reserved{0.9f, 0.7f, 0.4f};
    /// The share of sunlight that passes through the core of a puff.
    float shadowFloor = 0.2f;

private:
    struct Lighting {
        /// Zero when there is no sun, and so no shadow.
        Vec3 direction;
        Colour32 sun = kWhite;
        Colour32 ambient = kWhite;
    };

    void init() override;
    void emit(float /*dt*/, const Matrix4& /*world*/) override { relight(); }
    bool simulates() const override { return false; }

    Lighting querySunAndAmbient();
    void relight();
    /// Lights the next puffs of the pass, if any are left.
    void relightCloud(const Lighting& lighting, int count);
    float sunlightAt(int puff, Vec3 direction) const;
    std::span<const int> thinnedPuffs();

    std::string texture_{askedTexture("ptcl/cloud")};
    ObjectHandle sunNode_;
    Vec3 lastSunDirection_;
    /// The next puff to light.
    int relightProgress_ = 0;
    const CvarRecord* multiplierVar_ = nullptr;
    std::vector<int> thinned_;
    PolygonTemplate polygon_ = makeFanTemplate();
    std::optional<ParticleMesh> mesh_;
};

} // namespace ferrovane
