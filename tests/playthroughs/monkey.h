#pragma once

#include "playthroughs/live_game.h"

#include <map>
#include <random>
#include <set>

namespace ferrovane::test {

/// A player without a plan. It reads the labels only to know where on the screen a click is likely to do
/// something, and to tell where it has been.
class Monkey {
public:
    /// In UI units.
    struct Area {
        int x, y, width, height;
    };
    struct Screen;

    /// With `photographs` it takes a screenshot now and then.
    Monkey(unsigned seed, bool photographs);

    /// Starts the game and plays until it quits or the monkey has had enough. Answers what went wrong.
    std::optional<std::string> playSession();

    /// The screens, modes, levels and kinds of click that it has not come to yet.
    std::vector<std::string> unvisited() const;
    /// How many of its turns went to each of those.
    const std::map<std::string, int>& visits() const { return visits_; }
    /// At least this much game time has passed.
    double secondsPlayed() const { return seconds_; }

private:
    void goToStart(LiveGame& game);
    std::optional<std::string> takeTurns(LiveGame& game);
    void look(const Reply& reply);
    bool isSittingOut() const;
    std::string nextMove(LiveGame& game);
    std::string menuMove();
    std::string playMove(LiveGame& game);
    std::string wildMove();
    std::string clickOnA(const std::string& kind, LiveGame& game);

    std::string pointIn(Area area);
    std::string click();
    std::string clickIn(Area area);
    std::string drag(Area from, Area to, std::string_view button);
    std::string hold(std::string_view key);
    std::string releaseAll();
    std::string wait(int mostFrames);

    /// From 0 to the limit, without it.
    int below(std::size_t limit) { return static_cast<int>(random_() % limit); }
    bool oneIn(std::size_t cases) { return below(cases) == 0; }
    auto anyOf(const auto& choices) { return choices[below(std::size(choices))]; }

    std::mt19937 random_;
    bool photographs_;
    std::optional<TempFolder> user_;
    /// The names of the scene nodes of each kind that can be clicked.
    std::map<std::string, std::vector<std::string>> targets_;
    std::map<std::string, int> visits_;
    double seconds_ = 0;
    int sessions_ = 0;

    const Screen* screen_ = nullptr;
    int turnsOnScreen_ = 0;
    bool tutorialShown_ = false;
    std::string mode_;
    std::string level_;
    /// When it wants to see the pause menu.
    double boredAt_ = 0;
    std::set<std::string_view> held_;
};

} // namespace ferrovane::test
