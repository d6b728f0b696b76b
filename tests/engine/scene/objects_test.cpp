#include "engine/scene/mesh.h"
#include "game/core/nodes.h"
#include "support/test_host.h"

#include <gmock/gmock.h>

namespace ferrovane::test {
namespace {

using testing::ElementsAre;

class Objects : public testing::Test, public TestHost {};

TEST_F(Objects, AHandleTellsItsClassAndLayerAndGoesStale)
{
    const ObjectHandle handle = engine.objects().create(ClassId::Light, ObjectLayer::Ui);
    EXPECT_EQ(handle.classWord, 0x608);
    ASSERT_NE(lightFromHandle(handle), nullptr);
    EXPECT_EQ(meshFromHandle(handle), nullptr);
    EXPECT_EQ(handleOf(lightFromHandle(handle)), handle);
    // 0x60f differs from 0x608 in its lowest three bits alone, and the lookup passes over those.
    EXPECT_EQ(lightFromHandle({0x60f, handle.serial}), lightFromHandle(handle)) << "the flags do not count";

    engine.objects().destroy(handle);
    const ObjectHandle later = engine.objects().create(ClassId::Light, ObjectLayer::Ui);
    // The old handle must not find the new object, even though class and layer are the same.
    EXPECT_EQ(lightFromHandle(handle), nullptr);
    EXPECT_NE(later, handle);
    // A class number the store cannot make yields a null handle.
    EXPECT_TRUE(engine.objects().create(toClassId(0x461), ObjectLayer::Level).isNull());
}

TEST_F(Objects, SerialsGoRoundWithoutMeetingALiveObject)
{
    const ObjectHandle kept = engine.objects().create(ClassId::Mask, ObjectLayer::Level);
    // More rounds than a 16-bit number has values, so a serial of that width must come round to
    // the one still in use and step over it.
    for (int i = 0; i < 70000; ++i) {
        const ObjectHandle passing = engine.objects().create(ClassId::Mask, ObjectLayer::Level);
        ASSERT_FALSE(passing == kept || passing.isNull());
        engine.objects().destroy(passing);
    }
    EXPECT_NE(fromHandle<Mask>(kept), nullptr);
}

TEST_F(Objects, WorldMatricesFollowEveryChangeAboveThem)
{
    SceneNode& turned = addTransform("turned", makeRotationY(kPi / 2));
    SceneNode& arm = addTransform("arm", makeTranslation({10, 0, 0}), &turned);
    SceneNode& tip = addNode("tip", ClassId::Light, &arm);
    // This second node shares the arm's transform object but hangs directly under the root, so the
    // turn does not apply to it.
    SceneNode& twin = createNodeFor(*transformOfNode(&arm), &worldRoot(), ObjectLayer::Level);
    // A quarter turn about y carries the arm's offset from x to z.
    EXPECT_NEAR(tip.worldMatrix().translation().z, 10, 1e-4);
    EXPECT_EQ(twin.worldMatrix().translation().x, 10);

    // One change to the shared object must reach both nodes that use it, and the tip below one of
    // them.
    transformOfNode(&arm)->setMatrix(makeTranslation({20, 0, 0}));
    EXPECT_NEAR(tip.worldMatrix().translation().z, 20, 1e-4);
    EXPECT_EQ(twin.worldMatrix().translation().x, 20);

    // Cut loose, the arm becomes the root of its own tree: the turn no longer counts, and a search
    // from the world does not find the tip. A search that starts at the arm does.
    arm.setParent(nullptr);
    EXPECT_EQ(tip.worldMatrix().translation(), (Vec3{20, 0, 0}));
    EXPECT_EQ(findNode("tip"), nullptr);
    EXPECT_EQ(findNode("tip", handleOf(&arm)), &tip);

    // Nodes that used the transform fall back to the identity and an empty attachment.
    destroyObject(transformOfNode(&arm));
    EXPECT_EQ(tip.worldMatrix(), Matrix4{});
    EXPECT_TRUE(twin.attachedObject().isNull());
}

TEST_F(Objects, AddingAChildMovesItButNeverMakesALoop)
{
    SceneNode& a = addTransform("a");
    SceneNode& b = addTransform("b");
    SceneNode& c = addTransform("c");
    // Adding a child to the parent it already has keeps its place; moving it to the end would make
    // the index 2.
    worldRoot().addChild(a);
    EXPECT_EQ(worldRoot().childIndex("a"), 0);

    c.addChild(a);
    // Node a is already below c, so this would close a loop and must change nothing, and neither
    // may the next call.
    a.addChild(c);
    a.addChild(a);
    EXPECT_THAT(engine.scene().worldRoot().children(), ElementsAre(&b, &c));
    EXPECT_EQ(a.parent(), &c);
    EXPECT_EQ(a.childCount(), 0);
}

TEST_F(Objects, DeletingANodeFreesWhatOnlyItUsedAndItsBuffersAtTheFramesEnd)
{
    // The store is not empty at the start, so every count below is relative to this one.
    const std::size_t empty = objectCount();
    SceneNode& model = addBox("model", {0, 0, 0}, {1, 1, 1});
    // This node shares the model's mesh, so deleting it must leave the mesh alone.
    SceneNode& instance = createNodeFor(*meshOfNode(&model), &addTransform("group"), ObjectLayer::Level);
    Material* material = meshOfNode(&model)->subset(0)->material();

    deleteNode(*instance.parent());
    frame();
    EXPECT_EQ(objectCount(), empty + 4) << "the model keeps its node, mesh, buffer and material";

    // From the four objects the node and its mesh go at once, leaving the material and the buffer.
    // Destroying the material leaves one, and the frame then frees the buffer.
    deleteNode(model);
    EXPECT_FALSE(handleOf(material).isNull());
    destroyObject(material);
    EXPECT_EQ(objectCount(), empty + 1);
    frame();
    EXPECT_EQ(objectCount(), empty);

    // Deleting the world root is refused, so the count does not move.
    deleteNode(worldRoot());
    EXPECT_EQ(objectCount(), empty);
}

TEST_F(Objects, AMaterialThatIsDestroyedInUseStaysSafeToDrawWith)
{
    MeshSubset& subset = *meshOfNode(&addBox("box", {0, 0, 0}, {1, 1, 1}))->subset(0);
    subset.material()->param(MaterialSlot::Colour).setColour({1, 2, 3, 4});
    destroyObject(subset.material());
    frame();
    // The subset still reaches a usable material with its colour unchanged, a frame after that
    // material was destroyed.
    EXPECT_EQ(subset.material()->constParam(MaterialSlot::Colour).colour(), (Colour32{1, 2, 3, 4}));
}

TEST_F(Objects, LoadingTakesTheWorldWithWhatIsDetachedAndLeavesTheUi)
{
    const std::size_t empty = objectCount();
    // The box's parent is taken out of the world, so clearing just what hangs under the root would
    // miss it.
    addBox("box", {0, 0, 0}, {1, 1, 1}, &addTransform("detached")).parent()->setParent(nullptr);
    addCamera("cam");
    createObject<Material>(ObjectLayer::Common);
    createTransformChildNode(&engine.pointer().uiRoot(), ObjectLayer::Ui);

    engine.beginLoading();
    // The two objects that outlive the loading are those of the user interface, which releaseUi
    // takes below.
    EXPECT_EQ(objectCount(), empty + 2);
    EXPECT_EQ(worldRoot().childCount(), 0);
    EXPECT_EQ(engine.pick(DisplayLayer::World, {0.5f, 0.5f, 1}).list, nullptr) << "the camera is gone";
    engine.releaseUi();
    EXPECT_EQ(objectCount(), empty);
}

TEST_F(Objects, WalksGoInTheOrderOfCreationAndMayCreateMore)
{
    std::vector<Light*> lights;
    for (const char* name : {"c", "a", "b"})
        lights.push_back(lightOfNode(&addNode(name, ClassId::Light)));
    EXPECT_EQ(allObjects<Light>(), lights);

    std::string names;
    const auto visit = [](SceneNode& node, void* context) {
        *static_cast<std::string*>(context) += node.name();
        // Each visit adds a light, so a walk that also met the new ones would never end.
        createLightNode(&node, ObjectLayer::Level);
        // Zero lets the walk go on to the next object.
        return 0;
    };
    engine.objects().forEach(ClassId::Light, visit, &names);
    EXPECT_EQ(names, "cab");
}

TEST_F(Objects, ABufferRefusesWhatItsIndicesCannotNameAndAppendsInPlace)
{
    auto& buffer = createObject<GeometryBuffer>(ObjectLayer::Level);
    EXPECT_LT(buffer.status(), 0);
    // A 16-bit index can name 65536 vertices, and this is one more.
    EXPECT_LT(buffer.create(GeometryFormat::IndexedTriangles, kPositionChannel, 65537, 1), 0);
    ASSERT_GE(buffer.create(GeometryFormat::IndexedTriangles, kPositionChannel, 3, 1), 0);
    // The buffer was created with positions only, so it has no colours to lock.
    EXPECT_EQ(buffer.lockColours(), nullptr);
    EXPECT_LT(buffer.resize(-1, 0), 0);

    const Vec3 corners[] = {{5, 0, 0}, {6, 0, 0}, {5, 1, 0}};
    buffer.append(*meshOfNode(&addMesh("more", corners))->subset(0)->geometry(), true);
    // The appended indices 0, 1 and 2 are raised by the three vertices already there; the first
    // triangle keeps its zeros.
    EXPECT_THAT(static_cast<engine::Geometry&>(buffer).vertices().indices, ElementsAre(0, 0, 0, 3, 4, 5));
    EXPECT_EQ(buffer.lockPositions()[4], (Vec4{6, 0, 0, 1}));
}

TEST_F(Objects, ACurveGoesByArcLengthHoweverItsPointsAreSpaced)
{
    constexpr float kRadius = 5000;
    std::vector<Vec3> points;
    for (int i = 0; i <= 400; ++i) {
        // Squaring the fraction crowds the points at the start: the first step covers about 0.05
        // units, the last about 39.
        const float angle = kPi / 2 * std::pow(static_cast<float>(i) / 400, 2.0f);
        // Every fiftieth point goes in twice, which makes segments of zero length that the curve
        // must get over without dividing by zero.
        points.insert(points.end(), i % 50 == 0 ? 2 : 1,
                      {kRadius * std::sin(angle), 0, kRadius * std::cos(angle)});
    }
    const Animation& curve = makeCurve(points);

    EXPECT_NEAR(curve.length(), kRadius * kPi / 2, 0.1);
    for (int distance = 0; distance < 7800; distance += 37) {
        // On a circle the angle is the arc length divided by the radius, which gives the exact
        // answer to compare with.
        const float angle = static_cast<float>(distance) / kRadius;
        const Vec3 point = Vec3{std::sin(angle), 0, std::cos(angle)} * kRadius;
        const Vec3 tangent{std::cos(angle), 0, -std::sin(angle)};
        ASSERT_LT(length(curve.pointAt(distance).xyz() - point), 0.1) << distance;
        ASSERT_LT(length(curve.directionAt(distance).xyz() - tangent), 0.01) << distance;
    }
    // Distances past the end stop at the last point, and one that is not a number gives the first.
    EXPECT_EQ(curve.pointAt(1e9f).xyz(), points.back());
    EXPECT_EQ(curve.pointAt(NAN).xyz(), points.front());
    EXPECT_EQ(makeCurve({}).length(), 0);
}

/// Stands in for an emitter, and tells what the engine does with it.
class Probe final : public NodeInstance {
public:
    explicit Probe(std::string& calls) : calls_(calls) {}

    void update(const Matrix4& world) override
    {
        calls_ += 'u';
        // Kept for bounds(), which therefore answers for the place given in the latest update.
        position_ = world.translation();
    }
    void draw(const Matrix4&, const Matrix4&) override { calls_ += 'd'; }
    bool bounds(BoundingBox& box) override
    {
        extendBox(box, position_);
        // A height other than zero makes the probe report that it has no bounds, which lets a test
        // choose that case by position alone.
        return position_.y == 0;
    }
    ObjectHandle handle() const override { return handleOf(this); }
    void setDisabled(bool) override {}

private:
    std::string& calls_;
    Vec3 position_;
};

TEST_F(Objects, AllEmittersAreUpdatedAndThoseInViewOrWithoutBoundsDrawn)
{
    std::string calls;
    // The store must know this maker before the node below is added, or the node would not get a
    // probe.
    engine.objects().define(ClassId::SmokeEmitter, [&calls] { return std::make_shared<Probe>(calls); });
    addCamera("cam");
    SceneNode& mask = addNode("mask", ClassId::Mask);
    SceneNode& place = addTransform("place", {}, &mask);
    addNode("probe", ClassId::SmokeEmitter, &place);
    const auto callsAt = [&](Vec3 position) {
        transformOfNode(&place)->setMatrix(makeTranslation(position));
        frame();
        // Takes the record and empties it, so each result covers one frame.
        return std::exchange(calls, "");
    };

    EXPECT_EQ(callsAt({0, 0, 1000}), "ud");
    EXPECT_EQ(callsAt({0, 0, -1000}), "u");
    EXPECT_EQ(callsAt({5000, 0, 1000}), "u");
    // Behind the camera like the second case, but without bounds the emitter cannot be ruled out
    // and is drawn.
    EXPECT_EQ(callsAt({0, 1, -1000}), "ud");
    objectOfNode<Mask>(&mask)->setBits(Mask::kHidden);
    // A hidden mask above the emitter stops the drawing but not the updates.
    EXPECT_EQ(callsAt({0, 0, 1000}), "u");
}

} // namespace
} // namespace ferrovane::test
