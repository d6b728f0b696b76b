/*
 * Saves scene objects to value streams and loads them back, checking both what is written and what
 * a damaged stream leaves behind. Saving takes an object through captureFrom and write to a list
 * of values; loading replays such a list through Writer into a new ValueStream, then calls read
 * and applyTo. Expected lists are joined with operator+ from pieces such as header and triangle,
 * so their order is that of the stream. Copies are attached to the original's node first, because
 * the saved values name node and transform by handle.
 */
#include "engine/scene/value_stream.h"
#include "game/environment/particles/cloud_emitter.h"
#include "game/environment/stage.h"

namespace ferrovane {
namespace {

using Value = engine::ValueStream::Value;
using Values = std::vector<Value>;

Values operator+(Values first, const Values& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// std::visit picks the overload for the kind a value holds, so a replay keeps the kinds apart:
// without the std::uint16_t one, an index would promote to int and go out through writeInt.
struct Writer {
    DescriptorStream& stream;

    void operator()(bool value) const { stream.writeBool(value); }
    void operator()(int value) const { stream.writeInt(value); }
    void operator()(unsigned value) const { stream.writeUInt(value); }
    void operator()(std::uint16_t value) const { stream.writeU16(value); }
    void operator()(float value) const { stream.writeFloat(value); }
    void operator()(const Vec4& value) const { stream.writeVec4(value); }
    void operator()(const std::string& value) const { stream.writeString(value); }
    void operator()(ObjectHandle value) const { stream.writeHandle(value); }
};

/// A stream of the engine's that runs out of memory at every read.
class ExhaustedStream final : public DescriptorStream {
public:
    void writeVec4(const Vec4& /*value*/) override {}
    void writeBool(bool /*value*/) override {}
    void writeHandle(ObjectHandle /*value*/) override {}
    void writeFloat(float /*value*/) override {}
    void writeInt(int /*value*/) override {}
    void writeUInt(unsigned /*value*/) override {}
    void writeU16(std::uint16_t /*value*/) override {}
    void writeString(std::string_view /*value*/) override {}
    Vec4 readVec4() override { throw std::bad_alloc(); }
    bool readBool() override { throw std::bad_alloc(); }
    ObjectHandle readHandle() override { throw std::bad_alloc(); }
    float readFloat() override { throw std::bad_alloc(); }
    int readInt() override { throw std::bad_alloc(); }
    unsigned readUInt() override { throw std::bad_alloc(); }
    std::uint16_t readU16() override { throw std::bad_alloc(); }
    std::string readString() override { throw std::bad_alloc(); }
};

class Descriptors : public Stage {
protected:
    // The class id in the object's own handle chooses the descriptor, and the caller owns the
    // result.
    std::unique_ptr<NodeDescriptor> descriptorFor(const SceneObject& object)
    {
        const ClassId id = object.handle().classId();
        std::unique_ptr<NodeDescriptor> descriptor(bed.game.createNodeDescriptor(static_cast<int>(id), 0));
        EXPECT_EQ(descriptor->classId(), id);
        return descriptor;
    }

    Values save(SceneObject& object)
    {
        const auto descriptor = descriptorFor(object);
        descriptor->captureFrom(object);
        engine::ValueStream stream;
        descriptor->write(stream);
        return stream.values();
    }

    /// Answers whether every value was read.
    bool load(SceneObject& object, const Values& values)
    {
        const auto descriptor = descriptorFor(object);
        engine::ValueStream stream;
        for (const Value& value : values)
            std::visit(Writer{stream}, value);
        // read sees only the stream; the object is first touched by applyTo, so the two cannot be
        // swapped.
        descriptor->read(stream);
        descriptor->applyTo(object);
        return stream.wasReadExactly();
    }

    /// An object fresh from the factory, put on the node of the other as a package would.
    template <typename T>
    static T& successorOf(const T& original)
    {
        T& fresh = createObject<T>(ObjectLayer::Level);
        original.node()->attach(fresh.handle());
        return fresh;
    }

    // The node and transform handles end the part that affectors and emitters have in common.
    static Values header(const SceneObject& object)
    {
        return {1u, 0u, false, 1u, 0u, handleOf(object.node()), handleOf(object.transformNode())};
    }

    // The two zeros are empty lists of affectors: the emitter's own, then the global ones.
    static Values unlinkedHeader(const ParticleEmitter& emitter)
    {
        return header(emitter) + Values{handleOf(emitter.meshParent()), 0u, 0u};
    }

    /// Inline parameters, up to the template.
    static Values plainSmoke(unsigned maxParticles)
    {
        // The first false says that no name follows, so the numbers stand in the stream itself;
        // the second leaves the colour unlocked.
        return Values{1u, 1u, false} + Values(kSmokeFieldCount, 1.0f) + Values{false, maxParticles};
    }

    static Values triangle(std::uint16_t lastIndex = 2)
    {
        // Three vertices of 5 floats each make the 15. Their indices run from 0 to 2, so a
        // lastIndex of 3 points past them.
        return Values{3u} + Values(15, 0.5f) +
               Values{3u, std::uint16_t{0}, std::uint16_t{1}, lastIndex, true};
    }

    template <typename T>
    void expectAffectorRoundTrip(T& original, const Values& own)
    {
        gravity = 162;
        airDensity = 0.5f;
        const Values values = save(original);
        EXPECT_EQ(values, (header(original) + Values{162.0f, 0.5f, 1u, 0u} + own));

        // Gravity and air density are shared variables, yet they travel with the affector. Setting
        // both to 1 before the load makes sure that the 162 found afterwards comes from the
        // stream.
        gravity = airDensity = 1;
        T& copy = successorOf(original);
        EXPECT_TRUE(load(copy, values));
        EXPECT_EQ(gravity, 162);
        EXPECT_EQ(save(copy), values);
    }
};

TEST_F(Descriptors, ExistOnlyForTheClassesThatPackagesHold)
{
    // 0x260 gets no node from here, but the next test gets a descriptor for it from
    // createGameDescriptor.
    EXPECT_EQ(bed.game.createNodeInstance(0x1c1), nullptr);
    EXPECT_EQ(bed.game.createNodeInstance(0x260), nullptr);
    EXPECT_EQ(bed.game.createNodeDescriptor(0x2c0, 0), nullptr);
    EXPECT_EQ(bed.game.createNodeDescriptor(0x1c0, 1), nullptr);
}

TEST_F(Descriptors, ThatMeetAFaultInTheirStreamEndTheGameWithOneLine)
{
    std::vector<std::unique_ptr<NodeDescriptor>> descriptors;
    descriptors.emplace_back(bed.game.createGameDescriptor(0x260, 0));
    for (const int id : {0x1c0, 0x1e0, 0x2e0, 0x3c0, 0x3e0, 0x4e0})
        descriptors.emplace_back(bed.game.createNodeDescriptor(id, 0));
    for (const auto& descriptor : descriptors) {
        ExhaustedStream stream;
        EXPECT_NO_THROW(descriptor->read(stream)) << static_cast<int>(descriptor->classId());
    }
    EXPECT_FALSE(moduleRunning);
    // Seven descriptors fail in turn and none lets the bad_alloc out of read, yet giving up is
    // logged just once.
    EXPECT_EQ(bed.logged(kModuleGaveUp), 1);
}

TEST_F(Descriptors, KeepAffectors)
{
    expectAffectorRoundTrip(createRotationAffector(nullptr, ObjectLayer::Level), {});
    expectAffectorRoundTrip(createResizeAffector(nullptr, ObjectLayer::Level), {});
    expectAffectorRoundTrip(createGravityDragAffector(nullptr, ObjectLayer::Level), {});
    auto& wind = createWindAffector(nullptr, ObjectLayer::Level);
    wind.setGusts({400, 200}, {40, 10});
    expectAffectorRoundTrip(wind, {400.0f, 200.0f, 40.0f, 10.0f});
}

TEST_F(Descriptors, KeepInlineSmokeAndMakeTheGlobalAffectorsItsOwn)
{
    // pull is never added to the smoke: it counts as global and is saved in the second list.
    // Loading puts both lists into the copy's own, spin first.
    const Affector& pull = addGravity();
    const Affector& spin = createRotationAffector(nullptr, ObjectLayer::Level);
    SmokeEmitter& smoke = createSmokeEmitter(nullptr, ObjectLayer::Level);
    smoke.addAffector(spin);
    smoke.params = {1,       {2, 3},   {4, 5},   {2, 4},
                    {8, 16}, {10, 11}, {12, 13}, {{14, 17}, {15, 18}, {16, 19}, true}};
    smoke.setMaxParticles(77);
    smoke.polygon = {{{{1, 2, 3}, {4, 5}}}, {0, 0, 0}, true};

    const float rad = kDegreesPerRadian;
    const Values links{handleOf(smoke.meshParent()), 1u, spin.handle(), 1u, pull.handle()};
    // Angles are radians in params and degrees in the stream, so 1 goes out as rad and 8 as 8 *
    // rad. The colour ranges {14, 17}, {15, 18} and {16, 19} go out as three lower ends, then
    // three upper ends.
    const Values numbers{rad,   2.0f,  3.0f,  4.0f,  5.0f,  2 * rad, 4 * rad, 8 * rad, 16 * rad, 10.0f,
                         11.0f, 12.0f, 13.0f, 14.0f, 15.0f, 16.0f,   17.0f,   18.0f,   19.0f};
    const Values polygon =
        Values{1u, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 3u} + Values(3, std::uint16_t{0}) + Values{true};
    const Values values = save(smoke);
    EXPECT_EQ(values,
              (header(smoke) + links + Values{1u, 1u, false} + numbers + Values{true, 77u} + polygon));

    SmokeEmitter& copy = successorOf(smoke);
    EXPECT_TRUE(load(copy, values));
    const auto copied = smokeFields(copy.params);
    const auto expected = smokeFields(smoke.params);
    for (std::size_t i = 0; i < kSmokeFieldCount; ++i)
        EXPECT_FLOAT_EQ(copied[i].value, expected[i].value) << copied[i].key;
    EXPECT_TRUE(copy.params.colour.isLocked);
    EXPECT_EQ(copy.maxParticles(), 77u);
    EXPECT_EQ(copy.polygon, smoke.polygon);
    EXPECT_EQ(copy.affectors().handles(), (std::vector{spin.handle(), pull.handle()}));
}

TEST_F(Descriptors, KeepNamedSmokeInItsParameterFile)
{
    SmokeEmitter& smoke = createSmokeEmitter(nullptr, ObjectLayer::Level);
    smoke.name = "forge";
    smoke.setLiveTime(2.5f);
    const Values values = save(smoke);
    // The named form stops at the name, so the live time of 2.5 has to reach the copy by way of
    // the parameter file.
    EXPECT_EQ(values, (unlinkedHeader(smoke) + Values{1u, 1u, true, std::string("forge")}));

    SmokeEmitter& copy = successorOf(smoke);
    EXPECT_TRUE(load(copy, values));
    EXPECT_EQ(copy.liveTime(), 2.5f);
    run(1);
    EXPECT_NEAR(copy.particles().liveCount(), 40, 2);
}

TEST_F(Descriptors, KeepClouds)
{
    auto& cloud = ParticleEmitter::create<CloudEmitter>(nullptr, ObjectLayer::Level);
    cloud.place(std::vector<CloudPuff>{{{1, 2, 3}, 4}, {{5, 6, 7}, 8}});
    cloud.setTexture("ptcl/storm");
    cloud.reserved[1] = 5;
    cloud.shadowFloor = 0.5f;
    const Values values = save(cloud);
    // 0.9 and 0.4 are what the emitter had from the start; 5 and 0.5 were set above. After the
    // count of 2, each puff goes out as a Vec4 with a w of 1, then its size.
    EXPECT_EQ(values,
              (unlinkedHeader(cloud) + Values{1u, 0u, std::string("ptcl/storm"), 0.9f, 5.0f, 0.4f, 0.5f, 2u,
                                              Vec4{1, 2, 3, 1}, 4.0f, Vec4{5, 6, 7, 1}, 8.0f}));

    CloudEmitter& copy = successorOf(cloud);
    EXPECT_TRUE(load(copy, values));
    EXPECT_EQ(save(copy), values);
}

TEST_F(Descriptors, LeaveAnEmitterWithAnUnsoundStreamIdle)
{
    const SmokeEmitter& model = createSmokeEmitter(nullptr, ObjectLayer::Level);
    SceneNode& scenery = createTransformChildNode(&worldRoot(), ObjectLayer::Level).node;
    const Values smoke = unlinkedHeader(model) + plainSmoke(50);
    const auto withMeshParent = [&](ObjectHandle handle) {
        return header(model) + Values{handle, 0u, 0u} + plainSmoke(50) + triangle();
    };
    // The huge counts all differ, so a message tells which check refused its stream. Those streams
    // end right at the count, with none of the promised elements behind it.
    const std::pair<Values, const char*> cases[] = {
        {header(model) + Values{handleOf(model.meshParent()), 4000000001u}, "4000000001 affectors"},
        {smoke + Values{4000000002u}, "4000000002 template vertices"},
        {smoke + Values{0u, 4000000003u}, "4000000003 template indices"},
        {smoke + triangle(3), "make no triangles"},
        {withMeshParent(kNullHandle), "names no transform"},
        {withMeshParent(model.handle()), "names no transform"},
        {withMeshParent(kWorldRootHandle), "names no transform"},
        {withMeshParent(handleOf(&scenery)), "names no transform"},
    };
    for (const auto& [values, message] : cases) {
        SmokeEmitter& emitter = successorOf(model);
        // Cleared so that a message from an earlier case cannot pass for this one, as four cases
        // share the same words.
        bed.log.clear();
        load(emitter, values);
        run(0.2);
        EXPECT_EQ(emitter.particles().liveCount(), 0) << message;
        EXPECT_TRUE(bed.logged(message)) << message;
    }
    // The last case named this node as mesh parent; the refusal must leave no child on it.
    EXPECT_EQ(scenery.childCount(), 0);

    auto& cloud = ParticleEmitter::create<CloudEmitter>(nullptr, ObjectLayer::Level);
    load(cloud, unlinkedHeader(cloud) + Values{1u, 0u, std::string(), 0.0f, 0.0f, 0.0f, 0.0f, 4000000004u});
    EXPECT_TRUE(bed.logged("4000000004 cloud particles"));
}

TEST_F(Descriptors, PassOverWhatIsNoAffectorAndNoNumber)
{
    Affector& pull = addGravity();
    // The stream offers NaN for gravity and infinity for air density; both are passed over, and
    // 981 and 1.21 stand.
    load(pull, {1u, 0u, false, 1u, 0u, kNullHandle, pull.handle(), NAN, INFINITY, 1u, 0u});
    EXPECT_EQ(gravity, 981);
    EXPECT_EQ(airDensity, 1.21f);

    SmokeEmitter& smoke = createSmokeEmitter(nullptr, ObjectLayer::Level);
    // Four affectors are listed; null, the world root and the emitter itself drop out, leaving
    // pull. All values are still read, so load answers true, and the limit of 4000000000 particles
    // comes down to 65536.
    const Values links{
        handleOf(smoke.meshParent()), 4u, kNullHandle, kWorldRootHandle, smoke.handle(), pull.handle(), 0u};
    EXPECT_TRUE(load(smoke, header(smoke) + links + plainSmoke(4000000000u) + triangle()));
    run(0.1);
    EXPECT_EQ(smoke.affectors().handles(), std::vector{pull.handle()});
    EXPECT_EQ(smoke.particles().capacity(), 65536);
    EXPECT_GT(smoke.particles().liveCount(), 0);
}

} // namespace
} // namespace ferrovane
