#pragma once

#include "packer/layout/joints.h"

#include <map>
#include <set>

namespace ferrovane {
class RailSegment;
class Semaphore;
class Train;
namespace test {
class TestHost;
}
} // namespace ferrovane

namespace ferrovane::packer {

/// Plays the running level as a careful player would, with the mouse alone: all signals are red, and a
/// train is sent from one signal to the next when its route is free. Each click takes its frames.
class Dispatcher {
public:
    Dispatcher(test::TestHost& host, const Layout& layout) : host_(host), layout_(layout) {}

    /// Several times a second: takes note of what the trains have done, and turns signals red behind them.
    void watch();
    /// Sends one train on its way, if any should go.
    void act();

private:
    /// The ends by which a train leaves its segments, up to that at which it is held or vanishes.
    using Route = std::vector<TrackEnd>;

    struct Standing {
        Train* train = nullptr;
        /// The end that its locomotive points to.
        TrackEnd facing;
        bool hasToStop = false;

        friend auto operator<=>(const Standing&, const Standing&) = default;
    };
    using Position = std::vector<Standing>;

    struct Move {
        Train* train = nullptr;
        bool backwards = false;
        Route route;
        /// What it has yet to clear, and of that what it has come to.
        std::set<std::size_t> reserved;
        std::set<std::size_t> touched;
    };

    RailSegment& segment(std::size_t index) const;
    bool isPortal(TrackEnd end) const { return layout_.segments[end.segment].kind == Segment::Kind::Portal; }
    bool shares(const Route& route, const std::set<std::size_t>& segments) const;

    void findRoutes(const Train& train, Route route, std::vector<Route>& found) const;
    std::vector<Move> possibleMoves(const Position& position, const Standing& standing) const;
    Position after(Position position, const Move& move) const;
    /// The fewest moves that get one train out; they are made on the position.
    std::vector<Move> planOneExit(Position& position) const;
    Position expectedPosition();

    bool mayStart(const Move& move) const;
    void start(Move move);
    bool turnBack(Move& move);
    bool follow(Move& move);

    // Each clicks only when the pointer is on its mark, and not on a train that hides it.
    void clickPoints(const Segment& branch);
    void clickSignal(const Signal& signal);
    void clickTrain(const Train& train);

    test::TestHost& host_;
    const Layout& layout_;
    /// Where each train stands, or will when its move is over.
    std::map<const Train*, TrackEnd> facing_;
    std::vector<Move> running_;
};

} // namespace ferrovane::packer
