// How RailNetwork makes its graph out of a level's scene.

#include "base/text.h"
#include "game/core/handles.h"
#include "game/core/log.h"
#include "game/railway/track/crossing.h"
#include "game/railway/track/junction.h"
#include "game/railway/track/rail_network.h"
#include "game/railway/track/rail_segment.h"
#include "game/railway/track/semaphore.h"
#include "game/railway/track/switch.h"

#include <algorithm>

namespace ferrovane {
namespace {

/// "ms:" or "tr:".
constexpr std::size_t kKindPrefixSize = 3;

/// The segments by the squares of the ground in which they end, so that linking need not try every pair.
class EndGrid {
public:
    explicit EndGrid(const ByName<RailSegment>& segments)
    {
        for (const auto& [name, segment] : segments)
            for (const Vec3 end : {segment->startPoint(), segment->endPoint()})
                squares_[{squareOf(end.x), squareOf(end.z)}].push_back(segment);
    }

    /// Every segment that may touch this one, in the order of their names.
    std::vector<RailSegment*> near(const RailSegment& segment) const
    {
        std::vector<RailSegment*> found;
        for (const Vec3 end : {segment.startPoint(), segment.endPoint()})
            for (int x = squareOf(end.x - kReach); x <= squareOf(end.x + kReach); ++x)
                for (int z = squareOf(end.z - kReach); z <= squareOf(end.z + kReach); ++z)
                    if (const auto square = squares_.find({x, z}); square != squares_.end())
                        found.insert(found.end(), square->second.begin(), square->second.end());
        std::ranges::sort(found, {}, &RailSegment::name);
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }

private:
    static constexpr float kSquareSize = 256;
    /// With room for rounding.
    static constexpr float kReach = 2 * kSamePlaceDistance;

    static int squareOf(float coordinate) { return truncateToInt(std::floor(coordinate / kSquareSize)); }

    std::map<std::pair<int, int>, std::vector<RailSegment*>> squares_;
};

std::vector<SceneNode*> nodesCarrying(ClassId id)
{
    std::vector<SceneNode*> nodes;
    const auto collect = [](SceneNode& node, void* list) {
        static_cast<std::vector<SceneNode*>*>(list)->push_back(&node);
        return 0;
    };
    hostObjects().forEach(id, collect, &nodes);
    return nodes;
}

struct SplitName {
    std::string_view head;
    std::string_view tail;
};

std::optional<SplitName> splitAtBar(std::string_view name)
{
    const std::size_t bar = name.find('|');
    if (bar == std::string_view::npos)
        return std::nullopt;
    return SplitName{name.substr(0, bar), name.substr(bar + 1)};
}

SemaphoreKind semaphoreKindOf(std::string_view nodeName)
{
    if (nodeName.starts_with("ms:sem"))
        return SemaphoreKind::Light;
    return nodeName.starts_with("ms:smf") ? SemaphoreKind::Arm : SemaphoreKind::None;
}

} // namespace

void RailNetwork::build()
{
    registerSegments();
    createSwitches();
    linkSegments();
    selectFirstBranches();
    for (SceneNode* node : nodesCarrying(ClassId::Mesh))
        registerSemaphore(*node);
    for (SceneNode* node : nodesCarrying(ClassId::Transform))
        registerCrossing(*node);
}

void RailNetwork::registerSegments()
{
    for (RailSegment* segment : allObjects<RailSegment>()) {
        const std::string& name = segment->name();
        if (!name.starts_with("rail") && !name.starts_with("vyh"))
            continue;
        if (!segment->hasUsableCurve())
            logMessage(LogKind::DataError, "The segment '%s' has no usable curve!", name.c_str());
        else if (!segments_.emplace(name, segment).second)
            logMessage(
                LogKind::DataError,
                "The segment '%s' has been already registered! (Probably 2 segments have a same name...)",
                name.c_str());
    }
}

void RailNetwork::createSwitches()
{
    for (const auto& [name, segment] : segments_) {
        const std::string wildcard = segment->switchWildcard();
        if (wildcard.empty())
            continue;
        Switch*& owner = switches_[wildcard];
        if (!owner) {
            owner = &createObject<Switch>(segment->layer());
            owner->setCrossKind(wildcard.starts_with("vyhX"));
        }
        owner->addBranch(*segment);
        segment->setOwnerSwitch(owner);
    }
}

// The order of the junctions decides which way a train looks first, and so it follows the names.
void RailNetwork::linkSegments()
{
    const EndGrid grid(segments_);
    for (const auto& [name, segment] : segments_)
        for (RailSegment* other : grid.near(*segment))
            if (other->touches(*segment))
                createJunction(*other, *segment);

    for (const auto& [name, segment] : segments_)
        if (!segment->hasGap())
            createJunction(*segment, *segment);
}

void RailNetwork::createJunction(RailSegment& first, RailSegment& second)
{
    auto& junction = createObject<Junction>(first.layer());
    first.addJunction(junction);
    if (&second != &first)
        second.addJunction(junction);
    junction.setEnd(0, first);
    junction.setEnd(1, second);
    junctions_.push_back(&junction);
}

void RailNetwork::selectFirstBranches()
{
    for (const auto& [wildcard, points] : switches_)
        points->select(0);
}

// "ms:sem4|rail1|rail2" stops the trains that go from rail1 to rail2. The signal is the mesh's parent, whose
// lamps or arm it works; a mesh without one makes no signal, since the engine also hands out meshes of nodes
// that hang nowhere, and there would be no lamps or arm to work.
void RailNetwork::registerSemaphore(SceneNode& node)
{
    const SemaphoreKind kind = semaphoreKindOf(node.name());
    if (kind == SemaphoreKind::None || !node.parent())
        return;
    const auto keyed = splitAtBar(std::string_view(node.name()).substr(kKindPrefixSize));
    const auto names = keyed ? splitAtBar(keyed->tail) : std::nullopt;
    if (!names)
        return;
    RailSegment* guarded = findSegment(names->head);
    const RailSegment* beyond = findSegment(names->tail);
    const Junction* junction = guarded && beyond ? guarded->junctionTo(*beyond) : nullptr;
    if (!junction)
        return;

    auto& semaphore = createObject<Semaphore>(guarded->layer());
    semaphores_.emplace(keyed->head, &semaphore);
    semaphore.init(*node.parent(), kind);
    semaphore.addGuardedSegment(*guarded);
    guarded->attachSemaphore(*junction, semaphore);
}

// "tr:prej1|rail7|rail8" closes while a train holds rail7 or rail8.
void RailNetwork::registerCrossing(SceneNode& node)
{
    if (!node.name().starts_with("tr:prej"))
        return;
    const auto keyed = splitAtBar(std::string_view(node.name()).substr(kKindPrefixSize));
    if (!keyed)
        return;

    const std::string key(keyed->head);
    auto& crossing = createObject<Crossing>(ObjectLayer::Level);
    crossings_.emplace(key, &crossing);
    for (const std::string_view name : splitTokens("|", keyed->tail)) {
        const RailSegment* segment = findSegment(name);
        if (!segment) {
            logMessage(LogKind::DataError, "Could not find crossing segment '%s'/'%s'!", key.c_str(),
                       std::string(name).c_str());
            return;
        }
        crossing.addSegment(*segment);
    }
    crossing.initFromNode(node);
}

} // namespace ferrovane
