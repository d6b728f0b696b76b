#include "base/format.h"
#include "engine/scene/mesh.h"
#include "engine/scene/node.h"
#include "engine/scene/view.h"
#include "game/core/handles.h"
#include "game/core/nodes.h"
#include "game/core/pick.h"
#include "game/core/sound_listener.h"
#include "game/railway/icon_manager.h"
#include "game/railway/level/level.h"
#include "game/railway/level/level_rules.h"
#include "game/railway/track/junction.h"
#include "game/railway/track/rail_network.h"
#include "game/railway/track/rail_segment.h"
#include "game/railway/track/switch.h"
#include "game/railway/trains/train.h"
#include "packer/layout/levels.h"
#include "packer/layout/read_layout.h"
#include "packer/layout/rolling_stock.h"
#include "packer/layout/track_definition.h"
#include "packer/source_files.h"
#include "packer/textures.h"
#include "packer/vehicles/train_sets.h"
#include "support/test_host.h"

#include <gmock/gmock.h>

#include <cfloat>

namespace ferrovane::packer {
namespace {

using namespace std::chrono_literals;

/// A packed level on the real engine and railway, beside the layout that it was packed from.
class RunningLevel {
public:
    RunningLevel(const std::string& name, SpawnMode mode)
        : name_(name), mode_(mode),
          layout(readLayout(TomlValue::load(FERROVANE_DATA_SOURCES "/levels/" + name + ".toml")))
    {
        host.data.linkStarterData();
        load();
        host.framesPerSecond = 20;
        host.onTick = updateLevel;
    }

    /// Loads it anew, as it was at the start.
    void reload()
    {
        unloadLevel();
        host.engine.beginLoading();
        load();
    }

    ~RunningLevel()
    {
        for (const test::LogLine& line : host.log) {
            EXPECT_TRUE(line.kind != LogKind::DataError && line.kind != LogKind::FileError) << line.text;
            EXPECT_THAT(line.text, testing::Not(testing::HasSubstr("missing")));
        }
        unloadLevel();
    }

    /// What a click at the middle of that mesh hits from the opening view, if the HUD does not cover it.
    const SceneNode* hitWhenAimingAt(const std::string& mesh)
    {
        host.engine.setLayerCamera(DisplayLayer::World, host.engine.findNode("ob:cam", {}));
        host.play("aim " + mesh);
        const Vec3 mouse = host.engine.pointer().mousePosition();
        const Pick pick(host.engine.pick(DisplayLayer::World, {mouse.x / 1600, mouse.y / 1200, 1}));
        return pick.hits().empty() || mouse.y > 1050 ? nullptr : pick.hits().front().node;
    }

private:
    void load()
    {
        EXPECT_TRUE(host.engine.loadPackage("trains_us.pkg") && host.engine.loadPackage(name_ + ".pkg"));
        EXPECT_TRUE(loadLevel("us", name_ + ".pkg", mode_, nullptr));
    }

    std::string name_;
    SpawnMode mode_;

public:
    test::TestHost host;
    const Layout layout;
};

class StarterLevel : public testing::TestWithParam<std::string> {};

TEST_P(StarterLevel, HasEveryPointsAndSignalUnderTheMouseInItsOpeningView)
{
    RunningLevel level(GetParam(), SpawnMode::TimeAttack);
    const RailNetwork& network = RailNetwork::instance();
    for (const Points& points : level.layout.points) {
        const Switch* found = network.findSwitch((points.fixed ? "vyhX" : "vyh") + points.name + "_pth*");
        ASSERT_TRUE(found) << points.name;
        if (points.fixed)
            continue;
        const SceneNode* hit = level.hitWhenAimingAt("ms:vyh" + points.name + '_');
        ASSERT_TRUE(hit) << points.name;
        EXPECT_EQ(hit->name(), "ms:vyh" + points.name + '_');
    }
    for (const Signal& signal : level.layout.signals) {
        EXPECT_TRUE(network.findSemaphore(signal.key())) << signal.name;
        const SceneNode* hit = level.hitWhenAimingAt("ms:click_" + signal.name);
        ASSERT_TRUE(hit) << signal.name;
        EXPECT_EQ(hit->parent()->parent()->name(), "tr:" + signal.key());
    }
}

/// Where the middle of the level's marker of that owner shows from the opening view, from 0 to 1 across and
/// down.
Vec2 markerOnScreen(RunningLevel& level, const void* owner)
{
    constexpr float kAspect = 4.0f / 3;
    const Icon* icon = IconManager::instance().find(iconKeyOf(owner));
    auto* node = icon ? dynamic_cast<engine::Node*>(icon->offsetNode) : nullptr;
    if (!node)
        return {-1, -1};
    std::optional<Vec3> centre;
    node->forEachShown([&centre](const engine::Node& below) {
        if (const engine::MeshObject* mesh = below.carried<engine::MeshObject>(); mesh && !centre)
            centre = transformPoint(below.worldMatrix(), mesh->boundingBox().centre());
    });
    const auto view = level.host.engine.scene().view(DisplayLayer::World, kAspect);
    const auto point = centre && view ? view->project(*centre) : std::nullopt;
    return point ? *point : Vec2{-1, -1};
}

TEST_P(StarterLevel, ShowsEachMarkerOverThePortalOrStationThatItNames)
{
    RunningLevel level(GetParam(), SpawnMode::TimeAttack);
    const std::string name = GetParam();
    const TrackDefinition definition =
        readTrackDefinition(readText(FERROVANE_DATA_SOURCES "/levels/" + name + ".dat"), name + ".dat",
                            level.layout, readRollingStock(FERROVANE_DATA_SOURCES));
    const ObjectHandle camera = level.host.engine.findNode("ob:cam", {});
    ASSERT_TRUE(findNode("ob:cam"));
    level.host.engine.setLayerCamera(DisplayLayer::World, camera);
    updateSoundListener(findNode("ob:cam")->worldMatrix());
    IconManager::instance().updateIcons();
    const auto view = level.host.engine.scene().view(DisplayLayer::World, 4.0f / 3);
    ASSERT_TRUE(view);

    // What a marker may name: each tunnel mouth at the board's edge, where a train goes in, and each
    // platform.
    struct Place {
        std::string name;
        Vec2 onScreen;
    };
    std::vector<Place> places;
    const auto addPlace = [&](const std::string& owner, Vec3 metres) {
        const auto point = view->project(metres * kCentimetresPerMetre);
        ASSERT_TRUE(point) << owner << " is out of the opening view";
        places.push_back({owner, *point});
    };
    for (const Segment& segment : level.layout.segments)
        if (segment.kind == Segment::Kind::Portal)
            addPlace(segment.name, segment.path.start().position + kUp * 4);
    for (const TrackDefinition::Station& station : definition.stations)
        for (const std::size_t platform : station.segments) {
            const Path& path = level.layout.segments[platform].path;
            addPlace(station.name, path.poseAt(path.length() / 2).position);
        }

    const auto expectNearestIs = [&](Vec2 marker, const std::string& owner) {
        // On the screen of a 4:3 picture: a player reads by what lies nearest to a marker's foot.
        const auto distance = [marker](Vec2 point) {
            return std::hypot((point.x - marker.x) * 4 / 3, point.y - marker.y);
        };
        float own = FLT_MAX;
        float other = FLT_MAX;
        std::string nearestOther;
        for (const Place& place : places) {
            const float d = distance(place.onScreen);
            if (place.name == owner)
                own = std::min(own, d);
            else if (d < other) {
                other = d;
                nearestOther = place.name;
            }
        }
        EXPECT_LT(own, other) << "the marker of " << owner << " stands nearer " << nearestOther;
    };
    const LevelRules& rules = LevelRules::instance();
    ASSERT_EQ(rules.ioDefinitions.exits().size(),
              std::ranges::count_if(definition.gates, &TrackDefinition::Gate::exit));
    for (const IoRecord& exit : rules.ioDefinitions.exits())
        expectNearestIs(markerOnScreen(level, &exit), exit.segment->name());
    ASSERT_EQ(rules.targets.list().size(), definition.stations.size());
    for (std::size_t i = 0; i < definition.stations.size(); ++i)
        expectNearestIs(markerOnScreen(level, rules.targets.list()[i]), definition.stations[i].name);
}

INSTANTIATE_TEST_SUITE_P(Levels, StarterLevel,
                         testing::Values("training", "level001", "level002", "level003"),
                         [](const auto& level) { return level.param; });

TEST(Intro, KeepsItsTrainsRunningAndWorksItsCrossingWithNobodyPlaying)
{
    RunningLevel intro("intro", SpawnMode::FreeRun);
    EXPECT_TRUE(intro.host.runUntil([&] { return intro.host.playing("trains/gates_down") > 0; }, 40s));
    intro.host.run(120s);
    const int before = LevelRules::instance().spawnedCount;
    intro.host.run(60s);
    EXPECT_GE(LevelRules::instance().spawnedCount - before, 4);
}

/// A train that the level may send in at that entry, led by a locomotive of its own kind.
struct Arrival {
    std::string entry;
    std::string neighbour;
    std::string composition;
    std::string run;
};

/// Every entry of the level, with each locomotive that may lead a train in there.
std::vector<Arrival> arrivalsOf()
{
    const LevelRules& rules = LevelRules::instance();
    std::vector<Arrival> arrivals;
    std::set<std::pair<std::string, std::string>> seen;
    for (const IoPair& pair : rules.ioPairs) {
        for (const PredefTrain& train : rules.predefTrains) {
            const std::string locomotive = train.composition.substr(0, train.composition.find(' '));
            if ((!train.pairs.empty() && !train.pairs.contains(&pair)) ||
                !seen.emplace(pair.entry->name(), locomotive).second)
                continue;
            arrivals.push_back({pair.entry->name(), pair.entry->neighbour()->name(), train.composition,
                                pair.exit->name() + " " + pair.options});
        }
    }
    return arrivals;
}

TEST_P(StarterLevel, ShowsATrainThatWaitsAtItsEntryFromItsFollowCamera)
{
    constexpr float kAboveTheHud = 1058;
    constexpr float kHalfWayIn = 0.5f; // where the level's spawning puts a train on its entry
    RunningLevel level(GetParam(), SpawnMode::TimeAttack);
    const std::vector<Arrival> arrivals = arrivalsOf();
    EXPECT_FALSE(arrivals.empty());
    for (const Arrival& arrival : arrivals) {
        SCOPED_TRACE(arrival.entry + ": " + arrival.composition);
        level.reload();
        LevelRules::instance().setSpawnPause(LevelRules::kGameScreenPause, true);
        RailNetwork& network = RailNetwork::instance();
        ASSERT_TRUE(network.spawnTrain(arrival.entry, arrival.composition, arrival.neighbour, kHalfWayIn,
                                       arrival.run));
        const Train& train = *network.trains().back();
        level.host.run(2s); // it counts as standing until it first moves
        ASSERT_TRUE(level.host.runUntil([&] { return train.isStopped(); }, 60s));
        ASSERT_EQ(train.position().segment, train.startSegment()) << "it waits at its entry signal";

        EXPECT_TRUE(train.isEntryClear());
        level.host.engine.setLayerCamera(DisplayLayer::World, handleOf(train.cameraNode()));
        // The first mesh below the train is its locomotive's body, and the first below its icon anchor its
        // first icon.
        for (const char* part : {"train", "tfm:icon"}) {
            EXPECT_EQ(level.host.play(std::string("try aim ") + part), "") << part;
            const Vec3 mouse = level.host.engine.pointer().mousePosition();
            EXPECT_LT(mouse.y, kAboveTheHud) << part;
            EXPECT_NEAR(mouse.x, 800, 400) << part;
        }
    }
}

/// The text of the first block of that language in the guide to making a level.
std::string guideExample(const std::string& language)
{
    const std::string guide = readText(FERROVANE_DATA_SOURCES "/../docs/making-a-level.md");
    const std::size_t start = guide.find('\n', guide.find("```" + language));
    return guide.substr(start + 1, guide.find("```", start) - start - 1);
}

TEST(Guide, ItsLevelPacksFromACopyOfTheDataAndFindsEveryTextureWithItsOwnSky)
{
    namespace fs = std::filesystem;
    test::TestHost host;
    const test::TempFolder copy;
    fs::copy(FERROVANE_DATA_SOURCES, copy.path(), fs::copy_options::recursive);
    copy.write("levels/level004.toml", guideExample("toml"));
    copy.write("levels/level004.dat", guideExample("ini"));
    copy.write("levels/level004.sc", guideExample("sh"));
    const DataRoot root(host.data.path());
    packTrainSets(copy.path(), root);
    packTextures(copy.path(), root);
    packLevels(copy.path(), root);

    ASSERT_TRUE(host.engine.loadPackage("trains_us.pkg") && host.engine.loadPackage("level004.pkg"));
    ASSERT_TRUE(loadLevel("us", "level004.pkg", SpawnMode::TimeAttack, nullptr));
    std::set<std::string> skies;
    for (const Material* material : allObjects<Material>()) {
        for (const MaterialSlot slot : {MaterialSlot::Texture, MaterialSlot::SkyTexture}) {
            const TextureRecord& texture = material->constParam(slot).textureRecord();
            if (texture.id == 0)
                continue;
            const std::string name(host.engine.resourceNames().nameOf(texture.id));
            EXPECT_TRUE(host.engine.textures().size(name)) << name;
            if (texture.isSky)
                skies.insert(name);
        }
    }
    EXPECT_EQ(skies, std::set<std::string>{"skybox04_cubic"});
    EXPECT_EQ(host.logged("missing texture"), 0);
    unloadLevel();
}

/// A camera at `eye` that looks at `target`, upright.
Matrix4 lookingAt(Vec3 eye, Vec3 target)
{
    const Vec3 forward = normalizeVec3(target - eye);
    const Vec3 right = normalizeVec3(cross(kUp, forward));
    return makeBasisMatrix(right, cross(forward, right), forward, eye);
}

/// Where a player aims at a signal: up its post, and over its head from below the lower lamp to above the
/// upper.
std::vector<Vec3> spotsOnSignal(const SceneNode& signal, const SceneNode& upright)
{
    constexpr float kHeadSpots[] = {-120, 0, 120};
    constexpr float kPostSpots[] = {100, 250, 400};
    std::vector<Vec3> spots;
    const Vec3 foot = upright.worldMatrix().translation();
    for (const float height : kPostSpots)
        spots.push_back(foot + kUp * height);
    for (const float along : kHeadSpots)
        spots.push_back(transformPoint(signal.worldMatrix(), kUp * along));
    return spots;
}

/// Whether the ray meets a mesh below that node that the player sees, short of that distance.
bool meetsSomethingSeen(HostEngine& engine, const PickRay& ray, const SceneNode& root, float before)
{
    const Pick pick(engine.pickRay(ray, handleOf(&root)));
    return std::ranges::any_of(pick.hits(), [before](const PickHit& hit) {
        return hit.distance < before && meshOfNode(hit.node)->isDrawn();
    });
}

/// From all round, near and far, high and low.
std::vector<Vec3> eyesAround(Vec3 target)
{
    constexpr int kWays = 8;
    constexpr float kDistances[] = {800, 1500, 3000};
    constexpr float kRises[] = {0.15f, 0.4f, 0.7f};
    std::vector<Vec3> eyes;
    for (int way = 0; way < kWays; ++way) {
        const float heading = 2 * kPi * static_cast<float>(way) / kWays;
        for (const float distance : kDistances)
            for (const float rise : kRises)
                eyes.push_back(target + Vec3{std::sin(heading), rise, std::cos(heading)} * distance);
    }
    return eyes;
}

TEST_P(StarterLevel, SetsASignalThatIsClickedAnywhereOnItsPostOrHead)
{
    // Something that the player sees in front of the signal may take the click, such as another signal's
    // post or head; nothing unseen may, and nothing behind it.
    constexpr float kAboveTheHud = 1050.0f / 1200;
    constexpr int kFewestClicks = 24; // each signal is in sight from most of the places
    RunningLevel level(GetParam(), SpawnMode::TimeAttack);
    HostEngine& engine = level.host.engine;
    Transform& mount = *transformOfNode(level.host.addCamera("cam").parent());
    const SceneNode& posts = *findNode("ms:signal_feet");
    for (const Signal& signal : level.layout.signals) {
        const SceneNode* node = findNode("tr:" + signal.key());
        ASSERT_TRUE(node) << signal.name;
        const SceneNode* upright = findNode("tr:upright", handleOf(node));
        ASSERT_TRUE(upright) << signal.name;
        const Vec3 head = node->worldMatrix().translation();
        int clicks = 0;
        for (const Vec3 eye : eyesAround(head)) {
            mount.setMatrix(lookingAt(eye, head));
            const engine::View view = level.host.engine.scene().view(DisplayLayer::World, 4.0f / 3).value();
            for (const Vec3 spot : spotsOnSignal(*node, *upright)) {
                const std::optional<Vec2> at = view.project(spot);
                if (!at || at->y > kAboveTheHud)
                    continue;
                ++clicks;
                const Pick pick(engine.pick(DisplayLayer::World, {at->x, at->y, 1}));
                ASSERT_FALSE(pick.hits().empty()) << signal.name;
                const PickHit& hit = pick.hits().front();
                const SceneNode* owner = hit.node->parent() ? hit.node->parent()->parent() : nullptr;
                if (owner == node)
                    continue;
                const std::string click =
                    formatString("%s seen from %g %g %g, at %g %g %g", signal.name.c_str(), eye.x, eye.y,
                                 eye.z, spot.x, spot.y, spot.z);
                const float reach = length(spot - eye);
                EXPECT_LT(hit.distance, reach) << click << " passes it by";
                const PickRay ray = view.rayThrough(*at);
                EXPECT_TRUE(meshOfNode(hit.node)->isDrawn() ||
                            (owner && meetsSomethingSeen(engine, ray, *owner, reach)) ||
                            meetsSomethingSeen(engine, ray, posts, reach))
                    << click << " goes to the unseen " << hit.node->name();
            }
        }
        EXPECT_GT(clicks, kFewestClicks) << signal.name;
    }
}

} // namespace
} // namespace ferrovane::packer
