#pragma once

#include "playthroughs/playthrough.h"

#include <optional>

namespace ferrovane::test {

/// What each `print NAME` of the run gave, in order.
std::vector<std::string> printed(const Outcome& outcome, std::string_view name);

/// What a `print camera` gave. Both are in centimetres, and the line of sight is 1000 long.
struct Sight {
    Vec3 from;
    Vec3 ahead;

    friend bool operator==(const Sight&, const Sight&) = default;
};
std::vector<Sight> printedSights(const Outcome& outcome);
/// What a `print places ...` gave: a place in the picture for each node, none for one out of view.
using Places = std::vector<std::optional<Vec2>>;
std::vector<Places> printedPlaces(const Outcome& outcome, std::string_view what);
std::vector<Vec2> printedPointers(const Outcome& outcome);

namespace script {

/// Clicks whatever has that caption.
std::string clickOn(std::string_view caption);
/// The same, and waits for the next menu.
std::string choose(std::string_view caption);
std::string escape();
std::string hold(std::string_view key, double seconds);
/// From the program's start to the tutorial's first step.
std::string toTraining();
/// From a step of the tutorial.
std::string skipTutorial();
/// From the program's start into a starter level, with every level unlocked. The training level comes first,
/// past its tutorial; each later one is a step further in the free run's list of levels.
std::string toLevel(int steps);

} // namespace script

} // namespace ferrovane::test
