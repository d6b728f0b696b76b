/*
 * Plays a level as a person would, by clicking signals, points and trains, with the layout to plan
 * on and the running network to look at. One entry point plans: it takes the position expected
 * once the running moves are over, searches for ways to get trains out, and starts at most one
 * move. The other watches: it gives back track as trains leave it, ends or turns moves, and sets
 * each signal as the moves need. Reserved track links the two, since a new move may not touch what
 * a running one still holds. Each click is preceded by a check of what is under the mouse.
 */
#include "playthroughs/dispatcher.h"

#include "base/format.h"
#include "game/railway/track/rail_network.h"
#include "game/railway/track/rail_segment.h"
#include "game/railway/track/semaphore.h"
#include "game/railway/track/switch.h"
#include "game/railway/track/target.h"
#include "game/railway/trains/train.h"
#include "game/screens/picking.h"
#include "support/layout.h"

#include <algorithm>
#include <deque>

namespace ferrovane::packer {

namespace {

constexpr std::string_view kClick = "key mbtn_0\n";

RailNetwork& network()
{
    return RailNetwork::instance();
}

Semaphore* semaphoreOf(const Signal& signal)
{
    return network().findSemaphore(signal.key());
}

} // namespace

// The layout and the running level have to name their segments alike, as the result is used
// without a test for null.
RailSegment& Dispatcher::segment(std::size_t index) const
{
    return *network().findSegment(layout_.segments[index].name);
}

// Owners are compared, not segments: two branches of the same points have one owner, so a route
// over one conflicts with a train on the other.
bool Dispatcher::shares(const Route& route, const std::set<std::size_t>& segments) const
{
    for (const TrackEnd end : route)
        for (const std::size_t other : segments)
            if (layout_.segments[end.segment].owner == layout_.segments[other].owner)
                return true;
    return false;
}

void Dispatcher::findRoutes(const Train& train, Route route, std::vector<Route>& found) const
{
    // A route lists the ends by which its segments are left. Each neighbour is entered at the end
    // that meets the last one, so its opposite end is added. The search stops at a portal or at
    // the next signal facing the train, except that a biohazard train runs past signals, and its
    // routes go on to a portal.
    for (const TrackEnd next : endsMeeting(layout_, route.back())) {
        if (train.isElectric() && !layout_.segments[next.segment].wired)
            continue;
        route.push_back(next.opposite());
        if (isPortal(next) || (signalAt(layout_, route.back()) && !train.isBiohazard()))
            found.push_back(route);
        else
            findRoutes(train, route, found);
        // The same vector serves each neighbour in turn, so the segment is taken off again before
        // the next is tried.
        route.pop_back();
    }
}

std::vector<Dispatcher::Move> Dispatcher::possibleMoves(const Position& position,
                                                        const Standing& standing) const
{
    std::set<std::size_t> taken;
    for (const Standing& other : position)
        if (other.train != standing.train)
            taken.insert(other.facing.segment);

    std::vector<Move> moves;
    for (const bool backwards : {false, true}) {
        std::vector<Route> routes;
        findRoutes(*standing.train, {backwards ? standing.facing.opposite() : standing.facing}, routes);
        for (const Route& route : routes) {
            // A train may leave only forwards, after its stop is done and by its own destination.
            // A route to any other portal is dropped.
            const bool mayLeave = !backwards && !standing.hasToStop &&
                                  &segment(route.back().segment) == standing.train->destination();
            if (!shares(route, taken) && (mayLeave || !isPortal(route.back())))
                moves.push_back({standing.train, backwards, route});
        }
    }
    return moves;
}

Dispatcher::Position Dispatcher::after(Position position, const Move& move) const
{
    const auto standing = std::ranges::find(position, move.train, &Standing::train);
    const TrackEnd last = move.route.back();
    // Reversing does not turn a train round: when it backs up to an end, its front faces the
    // opposite one.
    standing->facing = move.backwards ? last.opposite() : last;
    if (standing->hasToStop && move.train->run().firstTarget()->hasSegment(&segment(last.segment)))
        standing->hasToStop = false;
    if (isPortal(last))
        position.erase(standing);
    return position;
}

std::vector<Dispatcher::Move> Dispatcher::planOneExit(Position& position) const
{
    // Positions already reached are skipped, which keeps trains that shunt to and fro from being
    // searched forever.
    std::set<Position> seen{position};
    // The search goes breadth first, so the plan found has the fewest moves that get one train
    // out. Adding to the back of a deque leaves references to its elements valid, so the front can
    // be read while new positions are appended.
    for (std::deque<std::pair<Position, std::vector<Move>>> open{{position, {}}}; !open.empty();
         open.pop_front())
        for (const auto& [now, moves] = open.front(); const Standing& standing : now)
            for (const Move& move : possibleMoves(now, standing)) {
                const Position next = after(now, move);
                if (!seen.insert(next).second)
                    continue;
                open.emplace_back(next, moves).second.push_back(move);
                // One train fewer means that one has left. The caller's position becomes the one
                // after that exit, ready for planning the next. If no exit is found, the position
                // stays unchanged and the plan is empty.
                if (next.size() < position.size()) {
                    position = next;
                    return open.back().second;
                }
            }
    return {};
}

Dispatcher::Position Dispatcher::expectedPosition()
{
    Position position;
    for (Train* train : network().trains()) {
        if (train->isFinished())
            continue;
        // A train seen for the first time faces end 1 of its start segment. One that is known
        // keeps its recorded facing.
        for (std::size_t i = 0; i < layout_.segments.size(); ++i)
            if (&segment(i) == train->startSegment())
                facing_.try_emplace(train, TrackEnd{i, 1});
        position.push_back({train, facing_.at(train), train->run().firstTarget() != nullptr});
        // A train on the move is counted where its move will end, or not at all if it is leaving,
        // so plans start from the outcome of what is already under way.
        if (const auto move = std::ranges::find(running_, train, &Move::train); move != running_.end())
            position = after(position, *move);
    }
    return position;
}

bool Dispatcher::mayStart(const Move& move) const
{
    const auto isInTheWay = [&](const Move& other) { return shares(move.route, other.reserved); };
    // Points are held by whichever train stands on them, even the one that wants to move, because
    // occupied points cannot be thrown. Plain track is held only by another train.
    const auto isHeld = [&](TrackEnd end) {
        const RailSegment& track = segment(end.segment);
        return track.ownerSwitch() ? track.ownerSwitch()->isOccupied()
                                   : track.isOccupied() && track.occupant() != move.train;
    };
    return std::ranges::none_of(running_, isInTheWay) && std::ranges::none_of(move.route, isHeld);
}

void Dispatcher::start(Move move)
{
    for (const TrackEnd end : move.route) {
        move.reserved.insert(end.segment);
        // Points are clicked until the branch of this route is on, however many clicks that takes.
        while (!segment(end.segment).isPathOn())
            clickPoints(layout_.segments[end.segment]);
    }
    if (move.train->isReverseRequested() != move.backwards)
        clickTrain(*move.train);
    // The facing is recorded as if the move were already complete.
    facing_[move.train] = move.backwards ? move.route.back().opposite() : move.route.back();
    running_.push_back(std::move(move));
}

void Dispatcher::act()
{
    // A move may overtake those that are planned before it, as long as it keeps off their track.
    Position position = expectedPosition();
    std::set<std::size_t> promised;
    for (std::vector<Move> plan; !(plan = planOneExit(position)).empty();)
        for (const Move& move : plan) {
            // The first move that can start ends the call. Those passed over have their track
            // promised, so a later move can start only if it stays clear of them.
            if (!shares(move.route, promised) && mayStart(move))
                return start(move);
            for (const TrackEnd end : move.route)
                promised.insert(end.segment);
        }
}

/// A new train has appeared at the exit. Back to the first signal, then; false when it never left that.
bool Dispatcher::turnBack(Move& move)
{
    // The route is cut back to the segment that the train has reached. If only the first is left,
    // the train is still at its start, and its old facing is restored.
    while (move.route.size() > 1 && segment(move.route.back().segment).occupant() != move.train)
        move.route.pop_back();
    if (move.route.size() == 1) {
        facing_[move.train] = move.route.front();
        return false;
    }

    Route back;
    // The way back visits the same segments in reverse, each by its other end, up to the first
    // signal that faces the train. For a route A, B, C with the train on C, it begins with C.
    for (auto end = move.route.rbegin(); back.empty() || !signalAt(layout_, back.back()); ++end)
        back.push_back(end->opposite());
    move = {move.train, true, back};
    for (const TrackEnd end : back)
        move.reserved.insert(end.segment);
    clickTrain(*move.train);
    facing_[move.train] = back.back().opposite();
    return true;
}

/// False once the move is over.
bool Dispatcher::follow(Move& move)
{
    const std::size_t last = move.route.back().segment;
    const bool isLeaving = isPortal(move.route.back());
    for (const TrackEnd end : move.route) {
        // Track is given back once the train has been on it and left. A leaving train keeps all of
        // it until it reaches the exit, since it may have to come back the same way.
        if (segment(end.segment).occupant() == move.train)
            move.touched.insert(end.segment);
        else if (move.touched.contains(end.segment) && (!isLeaving || move.touched.contains(last)))
            move.reserved.erase(end.segment);
    }
    if (isLeaving && move.train->isStopped() && segment(last).isOccupied() &&
        segment(last).occupant() != move.train)
        return turnBack(move);
    if (isLeaving)
        return !move.train->isFinished();
    // A move inside the level ends when the train stands still and holds nothing but the last
    // segment.
    return !(move.train->isStopped() && move.reserved == std::set{last} && move.touched.contains(last));
}

void Dispatcher::watch()
{
    for (auto move = running_.begin(); move != running_.end();)
        move = follow(*move) ? move + 1 : running_.erase(move);
    std::erase_if(facing_, [](const auto& entry) { return entry.first->isFinished(); });

    for (const Signal& signal : layout_.signals) {
        const TrackEnd end = *endTowards(layout_, signal.from, signal.to);
        // A signal is open only while a train stands before it and its route goes on beyond. The
        // last end is left out of the count, so the signal where a route ends stays closed and
        // stops the train there.
        const bool wanted = std::ranges::any_of(running_, [&](const Move& move) {
            return segment(end.segment).occupant() == move.train &&
                   std::count(move.route.begin(), move.route.end() - 1, end) > 0;
        });
        if (semaphoreOf(signal)->isOpen() != wanted)
            clickSignal(signal);
    }
}

void Dispatcher::clickPoints(const Segment& branch)
{
    host_.play("aim ms:vyh" + branch.owner + "_\n");
    const Switch* points = pickUnderMouse().points;
    // The click has to hit the points of this very branch, and they must be free. Otherwise
    // planning would go on with a route that is not set, so the run stops here.
    if (!points || points != network().findSegment(branch.name)->ownerSwitch() || points->isOccupied())
        throw std::runtime_error("cannot throw the points " + branch.owner);
    host_.play(kClick);
}

// One that is hidden or locked now is tried again at the next look.
void Dispatcher::clickSignal(const Signal& signal)
{
    if (semaphoreOf(signal)->wasPassed())
        return;
    host_.play("aim ms:click_" + signal.name + '\n');
    if (pickUnderMouse().semaphore == semaphoreOf(signal))
        host_.play(kClick);
}

// All trains have the same name, so a script cannot aim at one.
void Dispatcher::clickTrain(const Train& train)
{
    constexpr Vec3 kAboveRails{0, 200, 0};
    const auto view = host_.engine.scene().view(DisplayLayer::World, host_.engine.display().aspect());
    for (const SceneNode* wagon : test::nodesNamed("tfm:wagon", *train.ownerNode())) {
        const Vec3 middle = transformPoint(wagon->worldMatrix(), kAboveRails);
        // A wagon out of view has no projection and gets a default point; the check under the
        // mouse then passes over it, and the next wagon is tried.
        const Vec2 point = view->project(middle).value_or(Vec2{});
        host_.play(
            formatString("move %.0f %.0f\n", point.x * engine::kUiSize.x, point.y * engine::kUiSize.y));
        if (pickUnderMouse().train == &train) {
            host_.play(kClick);
            return;
        }
    }
    throw std::runtime_error("no wagon of a train can be clicked");
}

} // namespace ferrovane::packer
