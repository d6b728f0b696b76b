#include "packer/halt_level.h"
#include "packer/layout/check_track.h"
#include "packer/layout/ground.h"
#include "packer/layout/level_scene.h"
#include "packer/layout/levels.h"
#include "packer/layout/read_layout.h"
#include "packer/layout/scene_parts.h"
#include "packer/layout/track_definition.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <algorithm>

namespace ferrovane::packer {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

void packHalt(const ScratchFolder& folder, Edit edit = {})
{
    addHaltSources(folder, edit);
    packLevels(folder.sources(), folder.root());
}

struct Fault {
    Edit edit;
    std::string place;
    std::string reason;
};

void expectRefusals(std::initializer_list<Fault> faults)
{
    for (const Fault& fault : faults) {
        const ScratchFolder folder;
        const std::string refusal = refusalOf([&] { packHalt(folder, fault.edit); });
        EXPECT_THAT(refusal,
                    StartsWith((folder.sources() / "levels/level001.").string() + fault.place + ": "))
            << fault.edit.to;
        EXPECT_THAT(refusal, HasSubstr(fault.reason));
    }
}

TEST(Layouts, PackTheSameEveryTimeWithAMapThatHoldsTheBoard)
{
    const ScratchFolder first;
    const ScratchFolder second;
    packHalt(first);
    packHalt(second);
    for (const char* name :
         {"level001.pkg", "textures/ui/level001.png", "textures/ui/level maps/level001.png"})
        EXPECT_TRUE(first.packed(name) == second.packed(name)) << name;

    std::string catalogue = first.packed("pkg_infos.dat").substr(2);
    std::erase(catalogue, '\0');
    // 240 m across 1536 pixels make 155.31 m up 994.
    EXPECT_EQ(catalogue, "level001=Halt\nlevel001_map_size=24000x15531\nlevel001_map_off=0;0\n");
}

TEST(Layouts, OfTheGuidePack)
{
    const std::filesystem::path sources = FERROVANE_DATA_SOURCES;
    const std::string guide = readText(sources / "../docs/making-a-level.md");
    const auto example = [&guide](const std::string& language) {
        const std::size_t start = guide.find('\n', guide.find("```" + language));
        return guide.substr(start, guide.find("```", start) - start);
    };
    EXPECT_EQ(refusalOf([&] {
                  const Layout layout = readLayout(TomlValue::parse(example("toml"), "level004.toml"));
                  readTrackDefinition(example("ini"), "level004.dat", layout, readRollingStock(sources));
                  checkClearances(layout, Ground(layout));
              }),
              "");
}

TEST(Layouts, RefuseTrackThatTrainsCouldNotRunOn)
{
    expectRefusals({
        {{"[80, 0, 180]", "[80, 0.5, 180]"}, "toml:8", "meets no track; 'east' ends 0.5 m away"},
        {{", buffer = true", ""}, "toml:10", "at [44.0, 12.0] that meets no track"},
        {{"[80, 0, 180]", "[79.49, 4, 194.48]"}, "toml:8", "meets 'east' at an angle"},
        {{"straight = 30", "straight = 7.5"}, "toml:10", "a segment needs 8 m"},
        {{"straight = 30", "left = 90, radius = 8"}, "toml:10", "'radius' must be from 10 to 1000"},
        {{"lay = [{ straight = 30 }]", "to = [26, 18, 0]"}, "toml:10", "bends at a radius"},
        {{"lay = [{ straight = 30 }]", "to = [-10, 12, 0]"},
         "toml:10",
         "it heads 0°, and must head about 180°"},
        {{"straight = 30", "right = 90, radius = 30"}, "toml:10", "would not interlock"},
        {{"straight = 30", "straight = 130"}, "toml:10", "leaves the board"},
        {{"straight = 30", "straight = nan"}, "toml:10", "straight"},
        {{"fork.left", "fork.right"}, "toml:10", "no track above this line has an end 'fork.right'"},
        {{"\"siding\"", "\"main\""}, "toml:10", "the name 'main' is taken"},
        {{"\"fork\", kind", "\"fork_1\", kind"}, "toml:7", "small letters, digits and hyphens"},
        {{"to = \"fork\"", "to = \"main\""}, "toml:12", "'halt' and 'main', which do not touch"},
        {{"\"halt\", to = \"fork\"", "\"fork\", to = \"main\""}, "toml:12", "cannot wait on points"},
        {{"signals = [", R"(signals = [{ from = "west", to = "halt" }, { from = "halt", to = "west" }, )"},
         "toml:12",
         "has a signal already"},
    });
}

TEST(Layouts, RefuseALandscapeThatIsInTheWay)
{
    expectRefusals({
        {{"[landscape]", "landscape.rivers = [{ width = 10, through = [[50, -40, 90], [50, 0, 90]] }]"},
         "toml:8",
         "'main' needs a bridge"},
        {{"[landscape]", "landscape.buildings = [{ kind = \"barn\", at = [30, -5, 0] }]"},
         "toml:14",
         "stands on 'main'"},
        {{"[landscape]", R"(landscape.buildings = [{ kind = "factory", at = [0, -25, 0], smoke = "soot" }])"},
         "toml:14",
         "there is no ptcl/soot.cfg"},
        {{"to = \"fork\" }]\nplatforms = [{ line = \"halt\" }]\n[landscape]",
          "to = \"fork\", side = \"right\" }]\nplatforms = [{ line = \"halt\" }]\n"
          "[landscape]\nroads = [{ through = [[-60, -6, 0], [-5, -6, 0]] }]"},
         "toml:12",
         "the signal would stand on track or in a road"},
        {{"title = \"Halt\"", "title = \"Halt\"\nsky = \"dusk\""},
         "toml:2",
         "there is no sky 'dusk' in textures/variants.toml; there are: clear, blue"},
    });
}

TEST(Layouts, RefuseADefinitionThatDoesNotFitThem)
{
    expectRefusals({
        {{"passmark 5", "pasmark 5"}, "dat:2", "no parameter 'pasmark'"},
        {{"passmark 5", "passmark 0"}, "dat:2", "'passmark' is a whole number from 1 to 2147483647"},
        {{"0000FF", "blue"}, "dat:4", "no colour"},
        {{"rail_east io", "rail_north io"}, "dat:5", "no segment 'rail_north'"},
        {{"rail_east io", "rail_main o"}, "dat:5", "no dead end"},
        {{"rail_east io", "rail_east i"}, "dat:7", "'rail_east' is no exit"},
        {{"tg1|", "tg2|"}, "dat:7", "no station 'tg2'"},
        {{"tm60", "tm100"}, "dat:7", "tm1 to tm99"},
        {{"0|engine", "1|engine"}, "dat:9", "no pair above this line has the number '1'"},
        {{"engine coach", "engine tank"}, "dat:9", "has no 'tank'"},
        {{"engine coach", "coach engine"}, "dat:9", "begins with a locomotive"},
        {{"tg1 rail_halt", "tg1 rail_main"}, "dat:11", "no platform at 'rail_main'"},
        // 12 + 13 m of train and 5 m at either end, twice.
        {{"[-80, 0, 0],", "[-80, 0, 0], length = 66,"},
         "dat:7",
         "too short for its trains: it needs over 70 m"},
        {{"engine coach", "engine coach coach coach"}, "dat:7", "the platform 'halt' is too short"},
        {{R"({ from = "halt", to = "fork" })", ""}, "dat:7", "no platform of 'tg1' that ends at a signal"},
        {{"rail_west rail_east", "rail_west rail_west"}, "dat:7", "cannot reach 'rail_west' head first"},
        {{"0|engine", "0|tram"}, "dat:7", "an electric train cannot reach"},
    });
}

TEST(Layouts, GetTheSkyThatTheyChooseUnlessTheGameShowsThemAnotherLevelsSky)
{
    const ScratchFolder folder;
    addHaltSources(folder, {"title = \"Halt\"", "title = \"Halt\"\nsky = \"blue\""});
    const auto addLevel = [&folder](const std::string& name) {
        folder.addSource("levels/" + name + ".toml", kLayout);
        folder.addSource("levels/" + name + ".dat", kDefinition);
        folder.addSource("levels/" + name + ".sc", "");
    };
    addLevel("level005");
    packLevels(folder.sources(), folder.root());
    EXPECT_NE(folder.packed("textures/skybox05_cubic.png"), "");
    EXPECT_NE(folder.packed("textures/skybox01_cubic.png"), folder.packed("textures/skybox05_cubic.png"));

    addLevel("training"); // which the game shows the sky of level001
    EXPECT_EQ(
        refusalOf([&] { packLevels(folder.sources(), folder.root()); }),
        (folder.sources() / "levels/training.toml").string() +
            ":1: the game shows 'training' the sky of 'level001', which is 'blue': give both the same sky");
}

TEST(Layouts, KeepMastsSignalsAndTreesOffRoadsAndTrack)
{
    // A road crosses the wired track where a mast would stand, another runs beside the halt where its
    // signal would, and a wood grows over both.
    const ScratchFolder folder;
    addHaltSources(folder, {"[landscape]", R"([landscape]
roads = [{ through = [[72, -38, 90], [72, 38, 90]] }, { through = [[-60, -6, 0], [-5, -6, 0]] }]
woods = [{ at = [0, 0], radius = 60, trees = 80 }])"});
    const std::filesystem::path level = folder.sources() / "levels/level001";
    const Layout layout = readLayout(TomlValue::load(level.string() + ".toml"));
    const TrackDefinition definition =
        readTrackDefinition(readText(level.string() + ".dat"), level.string() + ".dat", layout,
                            readRollingStock(folder.sources()));
    const Ground ground(layout);
    const Package package = buildLevelPackage({layout, definition, ground});

    const auto expectClear = [&layout](const std::string& what, Vec3 point) {
        const std::string where = fmt::format("{} at [{:.1f}, {:.1f}]", what, point.x, point.z);
        for (const Segment& segment : layout.segments) {
            if (segment.isOpen()) {
                EXPECT_GT(segment.path.distanceTo(point), kBallastHalfWidth)
                    << where << " on " << segment.owner;
            }
        }
        for (const Road& road : layout.landscape.roads)
            EXPECT_GT(road.path.distanceTo(point), kRoadWidth / 2) << where << " in a road";
    };
    int feet = 0;
    for (const Node& node : package.nodes()) {
        if (node.name != "ms:wires" && node.name != "ms:signal_feet" && node.name != "ms:wood")
            continue;
        for (const Surface& surface : package.mesh(std::get<MeshId>(node.content)).surfaces)
            for (const Triangle& triangle : surface.triangles)
                for (const Vertex& corner : triangle) {
                    const Vec3 point = corner.position / kCentimetresPerMetre;
                    if (point.y > 0.5f) // wires, arms and leaves may hang over
                        continue;
                    ++feet;
                    expectClear(node.name, point);
                }
    }
    for (const Signal& signal : layout.signals)
        for (const Vec3 corner : signalArrow(signal))
            expectClear("the arrow of " + signal.name, corner);
    EXPECT_GT(feet, 100);
}

TEST(Layouts, LayTheFourBranchesOfDoublePointsInPairsOfWhichTheSecondInterlocks)
{
    const Layout layout = readLayout(TomlValue::parse(R"(title = "Scissors"
board = [200, 200]
view = { from = [0, 150, -120], at = [0, 0] }
track = [
  { points = "x", kind = "double", from = [0, 0, 90], length = 30, spread = 10 },
  { line = "a", from = "x.toe", lay = [{ left = 90, radius = 20 }], buffer = true },
  { line = "b", from = "x.toe2", lay = [{ straight = 10 }], buffer = true },
  { line = "c", from = "x.straight", lay = [{ straight = 10 }], buffer = true },
  { line = "d", from = "x.straight2", lay = [{ straight = 10 }], buffer = true },
])",
                                                      "scissors.toml"));
    const auto pointOn = [&](std::string_view name, float share) {
        const Path& path = std::ranges::find(layout.segments, name, &Segment::name)->path;
        return path.poseAt(path.length() * share).position;
    };
    EXPECT_LT(planDistance(pointOn("vyhx_pth1", 0.5f), {0, 0, 15}), 0.02f);
    EXPECT_LT(planDistance(pointOn("vyhx_pth2", 0.5f), {-10, 0, 15}), 0.02f);
    EXPECT_LT(planDistance(pointOn("vyhx_pth3", 0.5f), {-5, 0, 15}), 0.02f);
    EXPECT_LT(planDistance(pointOn("vyhx_pth4", 0.5f), {-5, 0, 15}), 0.02f);
    EXPECT_LT(planDistance(pointOn("rail_a", 1), {20, 0, -20}), 0.02f); // southwards, left is east
}

TEST(Ground, CoversTheBoardOnceAndIsCutBackFromTheTrack)
{
    const std::string text = std::string(kLayout) + "hills = [{ at = [30, 0], radius = 60, height = 30 }]";
    const Ground ground(readLayout(TomlValue::parse(text, "hill.toml")));

    double area = 0;
    for (const auto& [a, b, c] : ground.facets())
        area += std::abs(cross(b - a, c - a).y) / 2;
    EXPECT_NEAR(area, 240 * 80, 0.5);
    EXPECT_EQ(ground.heightAt({30, 0, 0}), 0);
    EXPECT_GT(ground.heightAt({30, 0, -25}), 10);
    EXPECT_GT(ground.heightAt({-85, 0, 0}), 6); // over the tunnel
}

} // namespace
} // namespace ferrovane::packer
