/*
 * Builds small railway levels out of code and plays them frame by frame. The constructor registers
 * the onlooker, writes the train file, lets the level's clock pass its first seconds, and only
 * then makes updateLevel the work of each frame. Track and signals are laid next, load turns them
 * into a level, and spawn and the clicks act on the shared RailNetwork. The lookups at the end
 * read back the network, the scene's nodes and rails_, which startOver empties together with the
 * world.
 */
#include "support/layout.h"

#include "engine/scene/objects.h"
#include "game/railway/level/level.h"
#include "game/railway/scene_parts.h"
#include "game/railway/trains/wagon.h"

namespace ferrovane::test {
namespace {

constexpr float kCmPerMetre = 100;

const std::string kMotor = "fw_speed 60\nbw_speed 30\nfw_accel 2\nbw_accel 1\n";

// The second coordinate becomes z and the height is 0: {3, 2} gives {300, 0, 200}.
Vec3 onGround(Vec2 place)
{
    return {place.x * kCmPerMetre, 0, place.y * kCmPerMetre};
}

// Takes the rail for a straight line, as addRail makes it. The clamp measures a point beyond an
// end to that end: for a rail from x 0 to 1000, a point at x 1200 is 200 away, not 0.
float distanceToRail(const RailSegment& rail, Vec3 point)
{
    const Vec3 direction = normalizeVec3(rail.endPoint() - rail.startPoint());
    const float along = clampFloat(dot(point - rail.startPoint(), direction), 0, rail.length());
    return length(point - (rail.startPoint() + direction * along));
}

} // namespace

Layout::Layout()
{
    setTutorialSink(&onlooker);
    data.writeSigned("train_subs.cfg", "[local]\n@us;x;diesel coach\n[shunter]\n@us;x;diesel\n"
                                       "[tram]\n@us;x;electric\n");
    // In its first second, the level's clock holds every train as if it had just been stopped.
    while (rules.totalTime() < 2) {
        // onTick is still empty here, so the clock advances by the explicit tick alone. A clock
        // that already stands at 2 seconds or more needs no frame.
        frame();
        rules.tick();
    }
    onTick = updateLevel;
    startOver();
}

Layout::~Layout()
{
    // The level goes while the sink is still set. The sink must then be cleared, because the
    // onlooker is a member and is destroyed right after this body.
    unloadLevel();
    setTutorialSink(nullptr);
}

void Layout::startOver()
{
    unloadLevel();
    engine.beginLoading();
    // These are bare pointers into the world that is being cleared, so they must not outlive it.
    rails_.clear();
    // This also drops poseTaker, so a test that needs one sets it again after startOver. The
    // onlooker's address stays the same, and with it the registration as sink.
    onlooker = {};
    addCamera("ob:cam");
    addTransform("tr:camera_limit");
    addTrainPackage();
}

void Layout::addTrainPackage()
{
    lokoRoot_ = &addTransform("tr:loko_root");
    for (const char* icon : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "exit", "bioh", "target"})
        addIconModel(std::string("ico_") + icon);
    for (const char* volume : {"ms:li_volume_A", "ms:li_volume_B"})
        addBox(volume, {0, -50, -50}, {500, 50, 50}, lokoRoot_);

    addVehicle("coach", "");
    addVehicle("diesel", kMotor + "snd_idle idle\nsnd_speedup speedup\nsnd_slowdown slowdown\nsnd_go go\n"
                                  "snd_horn horn\n");
    addVehicle("electric", kMotor + "electric 1\n");
    // The vehicle is created within the argument, so that the flare's anchor hangs below its
    // group.
    addTransform("tr:$ap_flare_A", {}, &addVehicle("hazard", kMotor + "biohazard 1\n"));
    SceneNode& steam = addVehicle("steam", kMotor);
    for (const char* anchor : {"tr:$ap_smoke", "tr:$ap_steamL"})
        addTransform(anchor, {}, &steam);
    // The data folder outlives startOver, so later calls find the sounds there and leave them
    // alone, even ones that a test has written itself.
    for (const char* sound : {"idle", "speedup", "slowdown", "go", "horn", "groups/train_sound",
                              "groups/wagon_tie_sound1", "groups/wagon_tie_sound2"})
        if (!data.has("sounds/" + std::string(sound) + ".wav"))
            data.writeSound(sound, 1);
}

// addMesh makes a new material for each mesh, so setting the texture here changes this icon alone.
void Layout::addIconModel(const std::string& name)
{
    SceneNode& node = addBox("ms:" + name, {-100, -100, 0}, {100, 100, 1}, lokoRoot_);
    meshOfNode(&node)
        ->subset(0)
        ->material()
        ->param(MaterialSlot::Texture)
        .setTexture(name + ".dds", TextureKind::Picture, TextureWrap::Clamp);
}

SceneNode& Layout::addVehicle(const std::string& name, const std::string& lines)
{
    data.writeSigned("wagons/us/" + name + ".cfg", "d1 200\nd2 1000\nd3 1200\n" + lines);
    SceneNode& group = addTransform("tr:" + name, {}, lokoRoot_);
    // The origin is the front bogie. The box reaches 200 ahead of it and 1200 behind, the same
    // figures as d1 and d3 in the file, and the rear bogie stands d2, or 1000, behind. Change the
    // box and the lengths together.
    addBox("ms:" + name, {-1200, 0, -150}, {200, 400, 150}, &group);
    addTransform("tr:$ap_ico", makeBasisMatrix({0, -1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 600, 0}), &group);
    addTransform("tr:$ap_cam", makeBasisMatrix({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 700, 0}), &group);
    for (const char* anchor : {"tr:$ap_lightA", "tr:$ap_lightB"})
        addTransform(anchor, {}, &group);
    return group;
}

RailSegment& Layout::addRail(std::string_view name, Vec2 from, Vec2 to)
{
    RailSegment& rail = *objectOfNode<RailSegment>(&addNode(name, ClassId::RailSegment));
    // The node's name and the segment's own name are set separately; segmentsThat prints the
    // latter.
    rail.setName(name);
    rail.setCurve(&makeCurve(std::array{onGround(from), onGround(to)}));
    rails_.push_back(&rail);
    return rail;
}

// Each segment starts exactly where the last one ended. From {0, 0}, lengths of 50 and 30 give
// rails from x 0 to 50 and from 50 to 80.
void Layout::addLine(Vec2 start, std::initializer_list<std::pair<std::string_view, float>> segments)
{
    for (const auto& [name, metres] : segments) {
        const Vec2 end{start.x + metres, start.y};
        addRail(name, start, end);
        start = end;
    }
}

// The name goes to a mesh without corners, below the head. All signals use the same lamp names, so
// a lamp has to be sought below the head that is answered here, as isLit does.
SceneNode& Layout::addSignal(std::string_view name)
{
    SceneNode& head = addTransform("tr:head");
    addMesh("ms:" + std::string(name), {}, &head);
    addNode("lt:red", ClassId::Light, &addTransform("tr:$ap_red", {}, &head));
    addNode("lt:green", ClassId::Light, &addTransform("tr:$ap_green", {}, &head));
    return head;
}

void Layout::load(std::string_view definition, SpawnMode mode)
{
    data.writeSigned("level001.dat", definition);
    if (!loadLevel("us", "level001.pkg", mode, &onlooker))
        throw std::logic_error("the level did not load");
}

// The entry needs a neighbour, whose name is passed on with it. The train is answered as the last
// in the network's list.
Train& Layout::spawn(std::string_view composition, std::string_view entry, std::string_view run)
{
    if (!network.spawnTrain(entry, composition, segment(entry).neighbour()->name(), 0.5f, run))
        throw std::logic_error("the train was not spawned");
    return *network.trains().back();
}

void Layout::clickSwitch(std::string_view name)
{
    // The suffix is added here, so "sw1" looks for "sw1_pth*". The network must have that switch,
    // as the result is dereferenced.
    network.onSwitchClicked(*network.findSwitch(std::string(name) + "_pth*"));
}

void Layout::clickSignal(std::string_view key)
{
    network.onSemaphoreClicked(*network.findSemaphore(key));
}

bool Layout::runUntilStopped(const Train& train)
{
    // Without the first wait, a train that still stands at the call would count as stopped at
    // once. Each wait has its own two minutes of game time, so 90 seconds until it moves and 100
    // until it stands still answer true.
    return runUntil([&] { return !train.isStopped(); }, 2min) &&
           runUntil([&] { return train.isStopped(); }, 2min);
}

bool Layout::runUntilEmpty()
{
    return runUntil([this] { return network.trainCount() == 0; }, 2min);
}

RailSegment& Layout::segment(std::string_view name) const
{
    RailSegment* found = network.findSegment(name);
    if (!found)
        throw std::logic_error("there is no segment " + std::string(name));
    return *found;
}

// The blank goes before each name but the first: "a" and "c" give "a c", and no match gives an
// empty string.
std::string Layout::segmentsThat(bool (RailSegment::*test)() const) const
{
    std::string names;
    for (const RailSegment* rail : rails_)
        if ((rail->*test)())
            names += (names.empty() ? "" : " ") + rail->name();
    return names;
}

// Works from the wagons' drawn positions rather than from what the network believes, so the two
// can be compared. Bogies are taken wagon by wagon, front before rear, and a segment appears once
// for each bogie on it. At least one rail must have been laid.
std::vector<const RailSegment*> Layout::segmentsUnder(const Train& train) const
{
    constexpr float kNearJointSq = 50 * 50;
    std::vector<const RailSegment*> found;
    for (int i = 0; i < std::ssize(train.wagons()); ++i) {
        // Child i of the train's node is taken to be wagon i.
        const Matrix4& place = train.ownerNode()->child(i)->worldMatrix();
        for (const float back : {0.0f, train.wagons()[i]->definition().d2}) {
            const Vec3 bogie = place.translation() - place.xAxis() * back;
            const RailSegment* nearest = nullptr;
            float least = FLT_MAX;
            for (const RailSegment* rail : rails_)
                if (const float distance = distanceToRail(*rail, bogie); distance < least)
                    std::tie(least, nearest) = std::pair(distance, rail);
            // Within 50 cm of a joint the nearest rail could be either one, so such a bogie is
            // left out. With a joint at x 3000 and the front bogie at 4020, the rear one is at
            // 3020, only 20 from the joint, and is skipped.
            if (distanceSquared(bogie, nearest->startPoint()) > kNearJointSq &&
                distanceSquared(bogie, nearest->endPoint()) > kNearJointSq)
                found.push_back(nearest);
        }
    }
    return found;
}

bool Layout::isLit(std::string_view name, const SceneNode& root) const
{
    return objectOfNode<engine::LightObject>(findNode(name, handleOf(&root)))->isOn();
}

float wagonX(const Train& train, int index)
{
    return train.ownerNode()->child(index)->worldMatrix().translation().x / kCmPerMetre;
}

// Goes depth first, so a node comes before those below it.
std::vector<SceneNode*> nodesNamed(std::string_view name, SceneNode& root)
{
    std::vector<SceneNode*> found;
    if (root.name() == name)
        found.push_back(&root);
    for (SceneNode* child : childrenOf(root))
        for (SceneNode* node : nodesNamed(name, *child))
            found.push_back(node);
    return found;
}

} // namespace ferrovane::test
