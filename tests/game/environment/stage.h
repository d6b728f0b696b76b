/*
 * Provides the fixture that the particle tests build on: a test host with a world, ways to run it,
 * and makers of common affectors and emitters. A test creates its objects, calls run() or frame(),
 * and then reads the pool or the drawn mesh.
 */
#pragma once

#include "engine/scene/geometry.h"
#include "game/environment/particles/smoke_emitter.h"
#include "game/environment/sun.h"
#include "support/test_host.h"

#include <gmock/gmock.h>

namespace ferrovane {

/// An empty world for particles and weather. It has no camera, so a test draws what it wants to see.
class Stage : public testing::Test {
protected:
    // The host in bed is built before this body runs, so the engine is there to take the cvars.
    Stage() { registerParticleCvars(); }

    // One single frame of exactly this length, as total time and frame time are the same.
    void frame(double seconds) { run(seconds, seconds); }

    // Sets the frame rate on every call, so a rate given once does not carry over. The frame time
    // must not be 0.
    void run(double seconds, double frameTime = 1.0 / 60)
    {
        bed.framesPerSecond = 1 / frameTime;
        bed.run(test::Seconds(seconds));
    }

    static Affector& addGravity()
    {
        auto& pull = createGravityDragAffector(nullptr, ObjectLayer::Level);
        pull.setPlacement(kPointingDown);
        addGlobalAffector(pull);
        return pull;
    }

    Sun addSun(const Matrix4& matrix)
    {
        return sunAt(&bed.addNode(kSunNodeName, ClassId::Light, &bed.addTransform("tr:sun", matrix)));
    }

    /// An emitter of one particle, which outlives the test.
    static SmokeEmitter& createSinglePuff(const SmokeParams& params)
    {
        SmokeEmitter& smoke = createSmokeEmitter(nullptr, ObjectLayer::Level);
        smoke.params = params;
        smoke.setLiveTime(1000);
        smoke.setMaxParticles(1);
        return smoke;
    }

    static Mesh& meshOf(const ParticleEmitter& emitter, int index = 0)
    {
        return *meshOfNode(emitter.meshParent()->child(index));
    }

    struct Drawing {
        std::vector<Vec3> positions; ///< where the engine shows them
        std::vector<Colour32> colours;
        std::vector<Vec2> texCoords;
        std::vector<std::uint16_t> indices;
    };

    // The mesh stores positions relative to its parent node, so they are moved to the world here.
    // Needs a mesh that exists, hence an emitter that has run.
    static Drawing drawingOf(const ParticleEmitter& emitter, int index = 0)
    {
        const engine::Vertices& vertices =
            static_cast<engine::Geometry*>(meshOf(emitter, index).subset(0)->geometry())->vertices();
        Drawing drawing{{}, vertices.colours, vertices.texCoords, vertices.indices};
        for (const Vec4& position : vertices.positions)
            drawing.positions.push_back(transformPoint(emitter.meshParent()->worldMatrix(), position.xyz()));
        return drawing;
    }

    test::TestHost bed;
};

} // namespace ferrovane
