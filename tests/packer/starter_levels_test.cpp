#include "base/format.h"
#include "base/signal_parts.h"
#include "engine/scene/mesh.h"
#include "engine/scene/node.h"
#include "engine/scene/view.h"
#include "game/app/observer_camera.h"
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
#include "game/railway/track/semaphore.h"
#include "game/railway/track/switch.h"
#include "game/railway/trains/train.h"
#include "game/screens/picking.h"
#include "packer/layout/levels.h"
#include "packer/layout/read_layout.h"
#include "packer/layout/rolling_stock.h"
#include "packer/layout/scene_parts.h"
#include "packer/layout/track_definition.h"
#include "packer/source_files.h"
#include "packer/textures.h"
#include "packer/vehicles/train_sets.h"
#include "support/layout.h"
#include "support/test_host.h"

#include <gmock/gmock.h>

#include <cfloat>
#include <cstring>
#include <map>
#include <span>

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
    for (const ferrovane::Material* material : allObjects<ferrovane::Material>()) {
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

/// The views of a player who turns where the level opens, or after a flight to a train that waits at a signal
/// (the train table's flights go there), or who comes down low: each looking ahead, to both sides and back.
std::vector<Matrix4> playersViews(RunningLevel& level)
{
    constexpr float kLowered[] = {1, 0.45f, 0.2f};
    constexpr float kLowPitch = 0.25f;
    test::Onlooker onlooker;
    ObserverCamera camera(onlooker);
    camera.activate();
    level.host.onTick = [&] {
        camera.update();
        updateLevel();
    };
    std::vector<CameraPose> places{camera.pose()};
    for (const Signal& signal : level.layout.signals) {
        camera.setPose(places.front().matrix());
        camera.flyTo(asPoint(atHeight(findNode("tr:" + signal.key())->worldMatrix().translation(), 0)));
        level.host.run(6s);
        places.push_back(camera.pose());
    }
    camera.deactivate();
    level.host.onTick = updateLevel;

    std::vector<Matrix4> views;
    for (const CameraPose& place : places) {
        for (const float share : kLowered) {
            CameraPose pose = place;
            pose.position.y *= share;
            if (share < 1)
                pose.pitch = kLowPitch;
            for (int quarter = 0; quarter < 4; ++quarter, pose.turn(kPi / 2))
                views.push_back(pose.matrix());
        }
    }
    return views;
}

/// What the player clicks at, and what must take that click.
struct Aim {
    enum class Target { Signal, Lamp, Pad, Arrow } target;
    const SceneNode* owner;
    Vec3 spot;
    std::string what;
};

/// Clicks from many views at the signals' posts, heads and lit lamps and at the points' pads. A click is
/// taken by what it aims at, or by something that the player sees in front of it; nothing unseen may take it.
/// A lamp is drawn over whatever stands just in front of it, so only what hides it may take its click.
class ClickSweep {
public:
    static constexpr float kAboveTheHud = 1050.0f / 1200;

    ClickSweep(RunningLevel& level)
        : level_(level), engine_(level.host.engine), posts_(*findNode("ms:signal_feet")),
          mount_(*transformOfNode(level.host.addCamera("cam").parent()))
    {
    }

    /// The lamp that is lit. Its clicks are tried at its middle and round it, out to three units of the
    /// picture's 1600 x 1200.
    std::vector<Aim> aimsAtLamps(const Signal& signal) const
    {
        const SceneNode* node = findNode("tr:" + signal.key());
        std::vector<Aim> aims;
        if (signal.arm)
            return aims;
        const bool open = RailNetwork::instance().findSemaphore(signal.key())->isOpen();
        const SceneNode* lamp = findNode(open ? "tr:$ap_green" : "tr:$ap_red", handleOf(node));
        aims.push_back({Aim::Target::Lamp, node, lamp->worldMatrix().translation(), signal.name + "'s lamp"});
        return aims;
    }

    std::vector<Aim> aimsAtSignal(const Signal& signal) const
    {
        const SceneNode* node = findNode("tr:" + signal.key());
        std::vector<Aim> aims;
        for (const Vec3 spot : spotsOnSignal(*node, *findNode("tr:upright", handleOf(node))))
            aims.push_back({Aim::Target::Signal, node, spot, signal.name});
        std::ranges::move(aimsAtLamps(signal), std::back_inserter(aims));
        std::ranges::move(aimsAtArrow(signal, *node), std::back_inserter(aims));
        return aims;
    }

    /// The middle of the arrow at its foot, and most of the way from there to each corner and each side.
    static std::vector<Aim> aimsAtArrow(const Signal& signal, const SceneNode& node)
    {
        constexpr float kOut = 0.7f;
        const std::array<Vec3, 3> corners = signalArrow(signal);
        const Vec3 middle = (corners[0] + corners[1] + corners[2]) / 3;
        std::vector<Aim> aims;
        const auto aimAt = [&](Vec3 towards) {
            aims.push_back({Aim::Target::Arrow, &node,
                            (middle + (towards - middle) * kOut) * kCentimetresPerMetre,
                            signal.name + "'s arrow"});
        };
        aimAt(middle);
        for (std::size_t i = 0; i < corners.size(); ++i) {
            aimAt(corners[i]);
            aimAt((corners[i] + corners[(i + 1) % corners.size()]) / 2);
        }
        return aims;
    }

    /// Down the middle of each branch's pad and near its edges.
    std::vector<Aim> aimsAtPads(const Points& points) const
    {
        constexpr float kSpacing = 3;
        constexpr float kAcross[] = {-3, 0, 3};
        constexpr float kPadTop = 0.1f; // above the ground
        std::vector<Aim> aims;
        if (points.fixed)
            return aims;
        const SceneNode* box = findNode("ms:vyh" + points.name + '_');
        for (const Segment& branch : level_.layout.segments) {
            if (branch.owner != points.name)
                continue;
            for (const Pose pose : branch.path.poses(kSpacing, 2, branch.path.length() - 2))
                for (const float across : kAcross)
                    aims.push_back({Aim::Target::Pad, box,
                                    atHeight(pose.moved(0, across).position, kPadTop) * kCentimetresPerMetre,
                                    "the pad of " + points.name});
        }
        return aims;
    }

    /// Counts the aims that are in view and above the HUD.
    int clickFrom(const Matrix4& camera, std::span<const Aim> aims)
    {
        mount_.setMatrix(camera);
        const engine::View view = level_.host.engine.scene().view(DisplayLayer::World, 4.0f / 3).value();
        int clicks = 0;
        for (const Aim& aim : aims) {
            const std::optional<Vec2> at = view.project(aim.spot);
            if (!at || at->y > kAboveTheHud)
                continue;
            if (aim.target != Aim::Target::Lamp) {
                clicks += check(view, aim, *at);
                continue;
            }
            for (const Vec2 point : aroundLamp(*at))
                clicks += check(view, aim, point);
        }
        return clicks;
    }

private:
    static std::vector<Vec2> aroundLamp(Vec2 centre)
    {
        constexpr float kRings[] = {1, 2, 3};
        constexpr int kWays = 8;
        std::vector<Vec2> points{centre};
        for (const float ring : kRings)
            for (int way = 0; way < kWays; ++way) {
                const float angle = 2 * kPi * static_cast<float>(way) / kWays;
                points.push_back(
                    {centre.x + ring * std::cos(angle) / 1600, centre.y + ring * std::sin(angle) / 1200});
            }
        return points;
    }

    /// The engine draws a lamp's glass 18 cm wide a unit of its intensity, but never smaller than a share of
    /// the picture.
    static float glassRadius(const engine::View& view, float reach)
    {
        constexpr float kIntensity = 6.5f;
        return std::max(18 * kIntensity, 0.0025f * 2 * view.halfExtent().y * reach);
    }

    /// How far along the ray something must stand to hide a lamp: the engine draws it six radii of glass
    /// nearer.
    static float hidingDistance(const engine::View& view, float reach)
    {
        return reach * std::max(1 - 6 * glassRadius(view, reach) / reach, 0.5f);
    }

    /// Whether the unseen box of a points lies over its pad where the ray meets it.
    bool isOverItsPad(const SceneNode& box, Vec3 point) const
    {
        constexpr float kPadHalfWidth = 4;
        const std::string name = box.name().substr(std::strlen("ms:vyh"), box.name().size() - 7);
        const Vec3 place = point / kCentimetresPerMetre;
        for (const Segment& branch : level_.layout.segments) {
            if (branch.owner != name)
                continue;
            for (const Pose pose : branch.path.poses(0.25f))
                if (length(atHeight(pose.position - place, 0)) < kPadHalfWidth + 0.2f)
                    return true;
        }
        return false;
    }

    bool isSeen(const Aim& aim, const PickHit& hit, const PickRay& ray, float before) const
    {
        if (meshOfNode(hit.node)->isDrawn())
            return true;
        const SceneNode* owner = hit.node->parent() ? hit.node->parent()->parent() : nullptr;
        // Where an arm stands in its other state, it keeps the signal's clicks: a second click on the spot of
        // the first sets the signal back, also over a pad. Over another signal it takes the click only where
        // something drawn of its own stands in front.
        if (hit.node->name() == kArmReachMesh && aim.target == Aim::Target::Pad)
            return true;
        // An arrow lies over the pad beside it.
        if (hit.node->name().starts_with("ms:vyh"))
            return aim.target != Aim::Target::Arrow && isOverItsPad(*hit.node, hit.point.xyz());
        // A post's box is a little wider than the post.
        if (hit.node->name().starts_with("ms:click_") && aim.target != Aim::Target::Signal)
            return true;
        return (owner && meetsSomethingSeen(engine_, ray, *owner, before)) ||
               meetsSomethingSeen(engine_, ray, posts_, before);
    }

    int check(const engine::View& view, const Aim& aim, Vec2 at)
    {
        const Pick pick(engine_.pick(DisplayLayer::World, {at.x, at.y, 1}));
        const PickRay ray = view.rayThrough(at);
        const Vec3 eye = view.camera().translation();
        const float reach = length(aim.spot - eye);
        const std::string click = formatString("%s seen from %g %g %g, at %g %g", aim.what.c_str(), eye.x,
                                               eye.y, eye.z, at.x * 1600, at.y * 1200);
        if (pick.hits().empty()) {
            ADD_FAILURE() << click << " takes nothing";
            return 1;
        }
        const PickHit& hit = clickedHit(pick.hits());
        const SceneNode* owner = hit.node->parent() ? hit.node->parent()->parent() : nullptr;
        const bool onTarget = aim.target == Aim::Target::Pad ? hit.node == aim.owner : owner == aim.owner;
        if (onTarget)
            return 1;
        const float before = aim.target == Aim::Target::Lamp ? hidingDistance(view, reach) : reach;
        EXPECT_LT(hit.distance, before) << click << " goes past it to " << hit.node->name();
        EXPECT_TRUE(isSeen(aim, hit, ray, before)) << click << " goes to the unseen " << hit.node->name();
        return 1;
    }

    RunningLevel& level_;
    HostEngine& engine_;
    const SceneNode& posts_;
    Transform& mount_;
};

TEST_P(StarterLevel, SetsASignalThatIsClickedAnywhereOnItsPostHeadOrLampAndThrowsPointsOnlyFromTheirPad)
{
    constexpr int kFewestClicks = 24; // each signal is in sight from most of the places
    RunningLevel level(GetParam(), SpawnMode::TimeAttack);
    const std::vector<Matrix4> views = playersViews(level);
    ClickSweep sweep(level);
    const Layout& layout = level.layout;
    // With every signal open, then with every one closed, so that each lamp is lit once.
    for (const bool open : {true, false}) {
        for (const Signal& signal : layout.signals)
            RailNetwork::instance().findSemaphore(signal.key())->setOpen(open);
        level.host.run(1s); // until the arms have swung
        std::vector<Aim> everything;
        for (const Signal& signal : layout.signals)
            std::ranges::move(sweep.aimsAtSignal(signal), std::back_inserter(everything));
        for (const Points& points : layout.points)
            std::ranges::move(sweep.aimsAtPads(points), std::back_inserter(everything));
        for (const Matrix4& view : views)
            sweep.clickFrom(view, everything);

        for (const Signal& signal : layout.signals) {
            const Vec3 head = findNode("tr:" + signal.key())->worldMatrix().translation();
            std::vector<Aim> near = sweep.aimsAtSignal(signal);
            for (const Points& points : layout.points)
                if (length(atHeight(points.toe.position * kCentimetresPerMetre - head, 0)) < 4000)
                    std::ranges::move(sweep.aimsAtPads(points), std::back_inserter(near));
            int clicks = 0;
            for (const Vec3 eye : eyesAround(head))
                clicks += sweep.clickFrom(lookingAt(eye, head), near);
            EXPECT_GT(clicks, kFewestClicks) << signal.name;
        }
    }
}

/// Clicks of the opening view on a grid round a signal: 41 by 41, 4 units of the picture's 1600 x 1200
/// apart, centred where its head shows. Whether each of them took the signal, in the grid's order.
class OpeningViewGrid {
public:
    static constexpr std::size_t kSide = 41;
    static constexpr float kStep = 4;

    explicit OpeningViewGrid(RunningLevel& level) : level_(level), engine_(level.host.engine)
    {
        engine_.setLayerCamera(DisplayLayer::World, engine_.findNode("ob:cam", {}));
    }

    /// Also expects that each click on something drawn of the signal takes it, unless something drawn stands
    /// in front of that.
    std::vector<bool> clicksTaken(const Signal& signal, const std::string& state)
    {
        const engine::View view = currentView();
        const SceneNode& node = *findNode("tr:" + signal.key());
        std::vector<bool> taken;
        for (std::size_t i = 0; i < kSide * kSide; ++i) {
            const Vec2 at = clickAt(view, node, i);
            taken.push_back(inPicture(at) && takes(view, node, at, signal.name + ' ' + state));
        }
        return taken;
    }

    /// Where that click of the grid lies, from 0 to 1 across and down.
    static Vec2 clickAt(const engine::View& view, const SceneNode& signal, std::size_t index)
    {
        const Vec2 centre = view.project(signal.worldMatrix().translation()).value();
        const auto offset = [](std::size_t i) {
            return (static_cast<float>(i) - static_cast<float>(kSide / 2)) * kStep;
        };
        return {centre.x + offset(index % kSide) / 1600, centre.y + offset(index / kSide) / 1200};
    }

    engine::View currentView() const
    {
        return level_.host.engine.scene().view(DisplayLayer::World, 4.0f / 3).value();
    }

private:
    static bool inPicture(Vec2 at) { return at.x >= 0 && at.x <= 1 && at.y >= 0 && at.y <= 1050.0f / 1200; }

    bool takes(const engine::View& view, const SceneNode& signal, Vec2 at, const std::string& what)
    {
        const Pick pick(engine_.pick(DisplayLayer::World, {at.x, at.y, 1}));
        const PickHit* front = pick.hits().empty() ? nullptr : &clickedHit(pick.hits());
        const SceneNode* owner = front && front->node->parent() ? front->node->parent()->parent() : nullptr;
        if (owner == &signal)
            return true;
        const Pick parts(engine_.pickRay(view.rayThrough(at), handleOf(&signal)));
        for (const PickHit& part : parts.hits()) {
            if (!meshOfNode(part.node)->isDrawn())
                continue;
            const bool hidden =
                front && meshOfNode(front->node)->isDrawn() && front->distance < part.distance;
            EXPECT_TRUE(hidden) << what << ": a click on its " << part.node->name() << " at " << at.x * 1600
                                << " " << at.y * 1200 << " goes to "
                                << (front ? front->node->name() : "nothing");
            break;
        }
        return false;
    }

    RunningLevel& level_;
    HostEngine& engine_;
};

TEST_P(StarterLevel, TakesTheSameClicksRoundEachSignalInTheOpeningViewWhenOpenAsWhenClosed)
{
    RunningLevel level(GetParam(), SpawnMode::TimeAttack);
    const Layout& layout = level.layout;
    OpeningViewGrid grid(level);
    std::map<std::string, std::vector<bool>> takenWhenOpen;
    for (const bool open : {true, false}) {
        for (const Signal& signal : layout.signals)
            RailNetwork::instance().findSemaphore(signal.key())->setOpen(open);
        level.host.run(1s); // until the arms have swung
        for (const Signal& signal : layout.signals) {
            const std::vector<bool> taken = grid.clicksTaken(signal, open ? "open" : "closed");
            EXPECT_GT(std::ranges::count(taken, true), 0) << signal.name;
            if (open) {
                takenWhenOpen[signal.name] = taken;
                continue;
            }
            std::string changed;
            int count = 0;
            for (std::size_t i = 0; i < taken.size(); ++i) {
                if (taken[i] == takenWhenOpen[signal.name][i])
                    continue;
                if (++count <= 3) {
                    const Vec2 at = grid.clickAt(grid.currentView(), *findNode("tr:" + signal.key()), i);
                    changed += formatString(" %g %g (when %s)", at.x * 1600, at.y * 1200,
                                            taken[i] ? "closed" : "open");
                }
            }
            EXPECT_EQ(count, 0) << signal.name << " takes clicks in one state only, such as at" << changed;
        }
    }
}

} // namespace
} // namespace ferrovane::packer
