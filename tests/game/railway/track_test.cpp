/*
 * Checks how the named nodes of a level become track: which segments are linked, how switches,
 * signals and crossings act on them, and how their state is drawn. Tests of the network add their
 * nodes first and then call load(), which builds what the later lookups read; loops over several
 * layouts call startOver() before each. Layout takes metres, while points, boxes and lengths come
 * back in centimetres, so 600 turns into 60000. The crossing tests share a fixture whose helpers
 * also move time on.
 */
#include "engine/scene/geometry.h"
#include "engine/scene/value_stream.h"
#include "game/railway/track/junction.h"
#include "game/railway/track/semaphore.h"
#include "game/railway/yards.h"

#include <random>

namespace ferrovane::test {
namespace {

TEST(TrackGraph, HasTheJunctionsOfAPlainDoubleLoopInTheirOrder)
{
    // Ends crowd around a few places, some just within and some just beyond 10 cm of each other.
    Layout yard;
    std::mt19937 random(7);
    const auto coordinate = [&] {
        // Seven places 10.24 m apart on each axis, each blurred by 0 to 39 cm, bring many ends
        // close to the limit.
        return static_cast<float>(random() % 7) * 10.24f - 31 + random() % 40 * 0.01f;
    };
    std::map<std::string, const RailSegment*> byName;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "rail" + std::to_string(i);
        const Vec2 from{coordinate(), coordinate()};
        byName[name] = &yard.addRail(name, from, {coordinate(), coordinate()});
    }
    yard.load("");

    std::vector<std::string> expected;
    // The map runs through the names as text, so rail10 comes before rail2, and junctions() must
    // keep the same order. The later name is written first because that segment is end(0) of the
    // junction. Two segments that meet at both ends still get one entry.
    for (const auto& [firstName, first] : byName) {
        for (const auto& [secondName, second] : byName) {
            const auto meets = [second = second](Vec3 end) {
                // A squared distance of 100 is 10 cm, and ends at exactly that distance still
                // meet.
                return std::min(distanceSquared(end, second->startPoint()),
                                distanceSquared(end, second->endPoint())) <= 100;
            };
            if (firstName < secondName && (meets(first->startPoint()) || meets(first->endPoint())))
                expected.push_back(secondName + " " + firstName);
        }
    }
    std::vector<std::string> linked;
    for (const Junction* junction : yard.network.junctions())
        if (!junction->isDeadEnd())
            linked.push_back(junction->end(0)->name() + " " + junction->end(1)->name());
    EXPECT_GT(expected.size(), 300u);
    EXPECT_EQ(linked, expected);
}

TEST(TrackGraph, LeavesOutAndReportsWhatCannotBeTrack)
{
    Layout yard;
    addPlainLine(yard);
    const RailSegment& twin = yard.addRail("railA", {0, 50}, {100, 50});
    // It starts where railOut ends, but a node of this name is not taken for track, so railOut
    // must keep its dead end there.
    yard.addRail("fence", {600, 10}, {700, 10});
    yard.addRail("railAlone", {0, 90}, {100, 90});
    yard.addRail("railPoint", {600, 10}, {600, 10});
    yard.addRail("railBare", {0, 0}, {1, 1}).setCurve(nullptr);
    yard.addRail("railFar", {1e15f, 0}, {0, 70});
    // sem1 names two segments that do not touch, as railA lies between them, and sem2 names just
    // one. Neither becomes a signal.
    yard.addSignal("sem1|railIn|railB");
    yard.addSignal("sem2|railIn");
    yard.load("");

    EXPECT_NE(&yard.segment("railA"), &twin);
    EXPECT_EQ(yard.logged("The segment 'railA' has been already registered!"), 1);
    EXPECT_EQ(yard.logged("A separated segmend found 'railAlone'!"), 1);
    // The three are railPoint, which has no length, railBare, which has no curve, and railFar,
    // which has an end 1e15 m away.
    EXPECT_EQ(yard.logged("has no usable curve"), 3);
    EXPECT_FALSE(yard.network.findSegment("fence"));
    EXPECT_FALSE(yard.network.findSemaphore("sem1") || yard.network.findSemaphore("sem2"));

    const Junction& buffer = *yard.segment("railOut").junctions().back();
    EXPECT_TRUE(buffer.isDeadEnd());
    EXPECT_EQ(buffer.point(), (Vec4{60000, 0, 1000, 1}));
}

TEST(TrackGraph, LinksEndsThatAreExactlyTenApartButFindsThemNoPoint)
{
    Layout yard;
    yard.addRail("rail1", {-50, 10}, {0, 10});
    yard.addRail("rail2", {0.1f, 10}, {50, 10});
    yard.load("");
    // The gap of 0.1 m is exactly the 10 cm that still make a link, but no common point is found
    // for it, and point() stays at the origin.
    EXPECT_EQ(yard.segment("rail1").junctionTo(yard.segment("rail2"))->point(), (Vec4{0, 0, 0, 1}));
}

TEST(Switches, StepThroughTheirBranchesOrPairs)
{
    struct Case {
        std::string name;
        int branches;
        // One entry for each click, with the digits of the branches that are open at that time: 12
        // stands for _pth1 and _pth2 together.
        std::vector<std::string> passable;
    };
    Layout yard;
    // A vyh with one or three branches opens them singly in turn, and one with four opens 12 and
    // 34 by turns. A vyhX keeps its branches open whatever is clicked, and it is not highlighted.
    for (const auto& [name, branches, passable] :
         {Case{"vyh1", 1, {"1", "1"}}, Case{"vyh1", 3, {"1", "2", "3", "1"}},
          Case{"vyh1", 4, {"12", "34", "12"}}, Case{"vyhX1", 2, {"12", "12"}},
          Case{"vyhX1", 1, {"1", "1"}}}) {
        yard.startOver();
        for (int i = 1; i <= branches; ++i)
            yard.addRail(name + "_pth" + std::to_string(i), {10, 10}, {50, 10.0f * i});
        yard.load("");
        for (const std::string& digits : passable) {
            std::string expected;
            for (const char digit : digits)
                expected += (expected.empty() ? "" : " ") + name + "_pth" + digit;
            EXPECT_EQ(yard.segmentsThat(&RailSegment::isPathOn), expected);
            EXPECT_EQ(yard.segmentsThat(&RailSegment::isHighlighted), name == "vyh1" ? expected : "");
            yard.clickSwitch(name);
        }
    }
}

TEST(Switches, ATrainHoldsBothBranchesOfAPairOnlyWhereTheyCross)
{
    Layout yard;
    for (const bool thrown : {false, true}) {
        yard.startOver();
        yard.addLine({0, 10}, {{"railIn", 100}, {"vyh1_pth1", 40}, {"railA", 200}});
        yard.addLine({100, 20}, {{"vyh1_pth2", 40}, {"railB", 200}});
        // Branches 3 and 4 are the diagonals, which cross midway at (120, 15), so a train that
        // takes 3 has to hold 4 as well. Branches 1 and 2 run side by side, and 2 stays free while
        // 1 is held.
        yard.addRail("vyh1_pth3", {100, 10}, {140, 20});
        yard.addRail("vyh1_pth4", {100, 20}, {140, 10});
        yard.load("");
        if (thrown)
            yard.clickSwitch("vyh1");
        yard.spawn("diesel", "railIn", "");
        EXPECT_EQ(yard.segmentsThat(&RailSegment::isOccupied),
                  thrown ? "railIn railB vyh1_pth3 vyh1_pth4" : "railIn vyh1_pth1 railA");
    }
}

TEST(Overlays, ShowTheSelectedBranchRedWhileItIsHeld)
{
    Layout yard;
    addFork(yard);
    yard.load(kForkPortals);
    // The node is looked up at each call, so the checks hold whether a click alters the mesh or
    // puts another in its place.
    const auto overlay = [] { return meshOfNode(nodesNamed("mesh:segment_vis").at(0)); };
    const auto colour = [&] {
        return overlay()->subset(0)->material()->param(MaterialSlot::Colour).colour();
    };
    EXPECT_EQ(colour(), (Colour32{85, 170, 51, 255}));
    // The overlay is a strip 50 cm wide around z = 10 m, from x = 300 m to 340 m.
    EXPECT_EQ(overlay()->boundingBox().min, (Vec4{30000, 10, 975, 1}));
    EXPECT_EQ(overlay()->boundingBox().max, (Vec4{34000, 50, 1025, 1}));

    yard.frame();
    const std::size_t objects = yard.objectCount();
    yard.clickSwitch("vyh1");
    yard.frame();
    // Throwing the switch must not leave objects of the former overlay behind, or each click would
    // add more.
    EXPECT_EQ(yard.objectCount(), objects);
    EXPECT_GT(overlay()->boundingBox().max.z, 1500);

    yard.spawn("diesel", "railIn", "railOut2");
    yard.run(6s);
    yard.network.setTrackAlpha(0.5f);
    yard.frame();
    // The alpha of 0.5 makes 127.5 of 255, which is cut to 127.
    EXPECT_EQ(colour(), (Colour32{255, 85, 51, 127}));
}

TEST(Signals, ShowTheirStateWithLampsOrAnArm)
{
    Layout yard;
    addPlainLine(yard);
    const SceneNode& lamps = yard.addSignal("sem1|railA|railB");
    SceneNode& arm = yard.addTransform("tr:arm", makeTranslation({1, 2, 3}));
    yard.addMesh("ms:smf2|railB|railA", {}, &arm);
    yard.addMesh("ms:sem3|railIn|railA", {}, &yard.addTransform("tr:no_lamps"));
    yard.data.writeSound("trains/semaphore_down", 1);
    yard.load("");

    EXPECT_TRUE(yard.isLit("lt:green", lamps) && !yard.isLit("lt:red", lamps));
    yard.clickSignal("sem1");
    EXPECT_TRUE(!yard.isLit("lt:green", lamps) && yard.isLit("lt:red", lamps));
    yard.clickSignal("sem3");
    EXPECT_FALSE(yard.network.findSemaphore("sem3")->isOpen());

    const auto degrees = [&] {
        const Vec3 y = arm.worldMatrix().yAxis();
        // atan2 gives angles from -180 to 180 degrees. Adding 360 turns the arm's -150 and -90
        // into 210 when open and 270 when shut.
        return 360 + std::atan2(y.z, y.y) * kDegreesPerRadian;
    };
    yard.run(1s);
    EXPECT_NEAR(degrees(), 210, 0.01);
    yard.clickSignal("smf2");
    yard.run(0.25s);
    // In 0.25 s the arm turns by 0.5 rad, or 28.65 degrees. That is 2 rad/s, so the whole 60
    // degrees take about 0.52 s and are done after the next second.
    EXPECT_NEAR(degrees(), 210 + 28.65, 0.01);
    EXPECT_EQ(yard.playing("trains/semaphore_down"), 1);
    yard.run(1s);
    EXPECT_NEAR(degrees(), 270, 0.01);
    EXPECT_EQ(arm.worldMatrix().translation(), (Vec3{1, 2, 3}));
}

// A head's lamps are taken in the order of its parts until it has one of each colour.
TEST(Signals, TakeTheirLampsInTurnUntilTheyHaveBoth)
{
    Layout yard;
    addPlainLine(yard);
    const auto addHead = [&](const std::string& signal, std::initializer_list<std::string> lamps) -> auto&
    {
        SceneNode& head = yard.addTransform("tr:head");
        yard.addMesh("ms:" + signal, {}, &head);
        for (const std::string& lamp : lamps)
            objectOfNode<Light>(&yard.addNode(lamp, ClassId::Light,
                                              &yard.addTransform("tr:$ap_" + lamp.substr(3), {}, &head)))
                ->setOn(false);
        return head;
    };
    const SceneNode& twoRedFirst = addHead("sem1|railA|railB", {"lt:red_a", "lt:red_b", "lt:green"});
    const SceneNode& redAfterBoth = addHead("sem2|railIn|railA", {"lt:red_a", "lt:green", "lt:red_b"});
    yard.load("");

    yard.clickSignal("sem1");
    yard.clickSignal("sem2");
    // In the first head red_b takes the place of red_a, because no green lamp has been met yet. In
    // the second the set is complete at the green lamp, so red_b is passed over and stays dark.
    EXPECT_TRUE(!yard.isLit("lt:red_a", twoRedFirst) && yard.isLit("lt:red_b", twoRedFirst));
    EXPECT_TRUE(yard.isLit("lt:red_a", redAfterBoth) && !yard.isLit("lt:red_b", redAfterBoth));
}

struct Crossings : testing::Test {
    Layout yard;
    SceneNode* post = nullptr;

    void build(const char* name, bool withGate)
    {
        addPlainLine(yard);
        post = &yard.addTransform("tr:post", {}, &yard.addTransform(name));
        for (const std::string lamp : {"bluea", "redaA", "redaB"})
            objectOfNode<Light>(
                &yard.addNode(lamp, ClassId::Light, &yard.addTransform("tr:$ap_" + lamp, {}, post)))
                ->setOn(false);
        if (withGate)
            yard.addTransform("tr:$ap_gateB", {}, post);
        for (const char* sound : {"trains/crossing", "trains/gates_down", "trains/gates_up"})
            yard.data.writeSound(sound, 1);
        yard.load(kLinePortals);
    }

    // The extra frame gives the crossing time to react to the change. A failed ASSERT leaves just
    // this helper; the test that called it runs on.
    void runUntilRailAIs(bool occupied)
    {
        ASSERT_TRUE(yard.runUntil([&] { return yard.segment("railA").isOccupied() == occupied; }, 1min));
        yard.frame();
    }

    /// The lamps that burn at some time within the next 1.5 s.
    std::set<std::string> watchLamps()
    {
        std::set<std::string> lit;
        // 90 frames are 1.5 s at 60 a second. The yard moves on meanwhile, so callers have to
        // count this time in their own waits.
        for (int i = 0; i < 90; ++i) {
            yard.frame();
            for (const char* lamp : {"bluea", "redaA", "redaB"})
                if (yard.isLit(lamp, *post))
                    lit.insert(lamp);
            // The two red lamps take turns and must not burn together in any frame.
            EXPECT_FALSE(yard.isLit("redaA", *post) && yard.isLit("redaB", *post));
        }
        return lit;
    }

    static float gateDegrees()
    {
        // The height of the unit x axis is the sine of the gate's tilt: -80 degrees is raised and
        // 0 is lowered.
        return std::asin(findNode("tr:$ap_gateB")->worldMatrix().xAxis().y) * kDegreesPerRadian;
    }
};

TEST_F(Crossings, LowerTheirGatesAfterAWarningAndRaiseThemBehindTheTrain)
{
    build("tr:prej1|railA", true);
    EXPECT_THAT(watchLamps(), testing::ElementsAre("bluea"));
    yard.spawn("diesel", "railIn", "railOut");
    runUntilRailAIs(true);
    EXPECT_EQ(yard.playing("trains/gates_down"), 1);
    EXPECT_THAT(watchLamps(), testing::ElementsAre("redaA", "redaB"));
    // The gate has not moved after the 1.5 s of watchLamps(), though lamps and sound began at
    // once. It is halfway at about 4.25 s and down by 7.25 s.
    EXPECT_NEAR(gateDegrees(), -80, 0.1);
    yard.run(2.75s);
    EXPECT_NEAR(gateDegrees(), -40, 0.1);
    yard.run(3s);
    EXPECT_EQ(gateDegrees(), 0);

    runUntilRailAIs(false);
    EXPECT_EQ(yard.playing("trains/gates_up"), 1);
    EXPECT_THAT(watchLamps(), testing::ElementsAre("redaA", "redaB"));
    // Raising has no warning time and takes 3.1 s in all, so the 1.5 s of watchLamps() bring the
    // gate to 80 * 1.5 / 3.1, or about 38.7 degrees. The lamps stay red until it is up.
    EXPECT_NEAR(gateDegrees(), -80 * 1.5 / 3.1, 0.1);
    yard.run(2s);
    EXPECT_THAT(watchLamps(), testing::ElementsAre("bluea"));
    EXPECT_NEAR(gateDegrees(), -80, 0.01);
}

TEST_F(Crossings, WithoutGatesRingForAsLongAsTheTrainIsThere)
{
    build("tr:prej1|railA", false);
    yard.spawn("diesel", "railIn", "railOut");
    yard.run(5s);
    EXPECT_EQ(yard.playing("trains/crossing"), 1);
    runUntilRailAIs(false);
    EXPECT_EQ(yard.playing("trains/crossing"), 0);
    EXPECT_THAT(watchLamps(), testing::ElementsAre("bluea"));
}

TEST_F(Crossings, ThatNameAnUnknownSegmentDoNothing)
{
    build("tr:prej1|railA|railZ", true);
    EXPECT_EQ(yard.logged("Could not find crossing segment 'prej1'/'railZ'!"), 1);
    yard.spawn("diesel", "railIn", "railOut");
    // One unknown name puts the whole crossing out of use: not even bluea lights up, although
    // railA exists and a train is on its way.
    EXPECT_THAT(watchLamps(), testing::IsEmpty());
}

TEST(Overlays, OfASegmentShorterThanOneSectionHaveNoTriangles)
{
    Layout yard;
    yard.addRail("vyh2_pth1", {0, 10}, {1.5f, 10});
    yard.addRail("vyh2_pth2", {0, 10}, {1.5f, 11});
    yard.load("");

    Mesh& overlay = *meshOfNode(nodesNamed("mesh:segment_vis").at(0));
    ASSERT_EQ(overlay.subsetCount(), 1);
    EXPECT_EQ(overlay.subset(0)->material()->param(MaterialSlot::Colour).colour(),
              (Colour32{85, 170, 51, 255}));
    const auto& ridge = static_cast<const engine::Geometry&>(*overlay.subset(0)->geometry()).vertices();
    // The three vertices are a single cross-section. Triangles need a second one to join to it, so
    // there are no indices.
    EXPECT_EQ(ridge.positions.size(), 3u);
    EXPECT_TRUE(ridge.indices.empty());
}

TEST(SegmentDescriptor, CarriesASegmentThroughAStream)
{
    Layout yard;
    RailSegment& original = yard.addRail("rail1", {0, 10}, {30, 50});
    original.setTunnel(true);
    original.setSoundEnvironment(3);
    EXPECT_FALSE(yard.game.createGameDescriptor(0x260, 1) || yard.game.createGameDescriptor(0x240, 0));
    const std::unique_ptr<NodeDescriptor> writer(yard.game.createGameDescriptor(0x260, 0));
    const std::unique_ptr<NodeDescriptor> reader(yard.game.createGameDescriptor(0x260, 0));

    engine::ValueStream stream;
    writer->captureFrom(original);
    writer->write(stream);
    // The order is name, curve, electrified, tunnel and sound environment, and the reader has to
    // take the values back in the same order. The curve travels as a handle, not as points.
    EXPECT_TRUE(stream.values() == (std::vector<engine::ValueStream::Value>{
                                       std::string("rail1"), handleOf(original.curve()), false, true, 3}));

    auto& copy = createObject<RailSegment>(ObjectLayer::Level);
    reader->read(stream);
    reader->applyTo(copy);
    EXPECT_EQ(copy.name(), "rail1");
    // 30 m by 40 m give a length of 50 m, which shows that the handle has led the copy to the
    // curve.
    EXPECT_EQ(copy.length(), 5000);
    EXPECT_TRUE(copy.isTunnel() && !copy.isElectrified());
    EXPECT_EQ(copy.soundEnvironment(), 3);
}

} // namespace
} // namespace ferrovane::test
