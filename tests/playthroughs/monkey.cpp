/*
 * Plays the game at random from a seed, one short piece of script at a time, and reports a fault
 * when the game ends unasked, ends with a bad status or gets stuck on a screen. After each turn
 * look works out the screen from the labels on it, and nextMove draws a move that suits that
 * screen. The visits are counted across sessions: until every place has been seen, sessions keep
 * to the usual length, and afterwards some run much longer. A session must set its start state
 * before the first turn, since the moves read the current screen.
 */
#include "playthroughs/monkey.h"

#include "base/text.h"
#include "engine/services/files.h"
#include "host/keys.h"
#include "playthroughs/playthrough.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

namespace ferrovane::test {

struct Monkey::Screen {
    std::string_view name;
    /// A label that no screen further down the table has.
    std::string_view label;
    // Where menuMove clicks and drags, as x, y, width and height.
    Area controls;
    /// One turn can lead from here through the confirmation and out of the game.
    bool nearQuit = false;
};

namespace {

constexpr int kColumn = 774;
// The order counts, as screenOf takes the first row whose label is shown: "Advanced graphics" must
// come before "Advanced".
constexpr Monkey::Screen kMenus[] = {
    {"loading", "Loading", {0, 0, 1600, 1200}},
    {"confirmation", "No", {kColumn, 130, 256, 60}, true},
    {"pause menu", "Resume", {kColumn, 18, 400, 225}, true},
    {"main menu", "Play", {kColumn, 18, 800, 115}, true},
    {"play menu", "Choose a mode", {kColumn, 18, 800, 200}},
    {"level select", "Start", {kColumn, 290, 100, 125}},
    {"advanced graphics", "Advanced graphics", {kColumn, 18, 768, 855}},
    {"graphics", "Advanced", {kColumn, 58, 768, 460}},
    {"sound", "Music volume", {kColumn, 58, 768, 200}},
    {"controls", "Reverse mouse", {kColumn, 18, 768, 1060}},
    {"options", "Options", {kColumn, 18, 256, 195}},
    {"round end", "Next level", {388, 752, 872, 64}},
};
/// A menu's buttons are out of view while it slides; the version stays.
constexpr Monkey::Screen kBetweenMenus{"between menus", "v1.0d", {kColumn, 0, 768, 500}, true};
// What screenOf falls back on when no label matches, so it stays out of the table. Other methods
// compare its address to tell play from menus.
constexpr Monkey::Screen kPlay{"play", "", {0, 0, 1600, 1200}};

constexpr std::string_view kModes[] = {"Time attack", "Checkpoint", "Free run", "Sandbox"};
constexpr std::string_view kLevels[] = {"Training", "Millbrook Junction", "Copper Ridge", "Frostholm Cross"};

constexpr std::string_view kButtons[] = {"mbtn_0", "mbtn_1", "mbtn_2"};
constexpr std::string_view kMenuKeys[] = {"up", "down", "left", "right", "tab", "enter", "space"};
constexpr std::string_view kPlayKeys[] = {"w", "s", "a", "d", "q", "e", "r",
                                          "f", "x", "z", "t", "g", "h", "m"};

/// The modes, the three kinds of options, and twice the program's start.
constexpr int kStartCount = 9;
// A usual session is too short to reach kStuckAfterTurns, unless it is sitting out a round; the
// sessions of up to 2000 or 5000 turns can.
constexpr int kUsualSessionTurns = 400;
constexpr int kSessionTurns[] = {20, kUsualSessionTurns, 2000, 5000};
constexpr int kShortStaySeconds = 20;
/// Only once it has been everywhere.
constexpr int kLongStaySeconds = 600;
constexpr int kTurnsPerScreenshot = 2000;
/// No screen holds the monkey for nearly as long, unless there is no way out of it.
constexpr int kStuckAfterTurns = 1500;

// Returns one of the constants above and never a copy, because look detects a change of screen by
// comparing addresses.
const Monkey::Screen& screenOf(const Reply& reply)
{
    for (const Monkey::Screen& menu : kMenus)
        if (reply.shows(menu.label))
            return menu;
    return reply.shows(kBetweenMenus.label) ? kBetweenMenus : kPlay;
}

/// The node names with that beginning in all the packages.
std::vector<std::string> nodesNamed(std::initializer_list<std::string_view> prefixes)
{
    // The set drops duplicates and sorts the names. A folder is listed in no fixed order, so
    // without the sorting one seed could pick different nodes on different machines.
    std::set<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(buildFolder() / "data")) {
        // The packages are searched as raw bytes: a name runs from its prefix to the next
        // quotation mark, and the search goes on from there.
        const std::string bytes = file.path().extension() == ".pkg" ? *engine::readWholeFile(file) : "";
        for (const std::string_view prefix : prefixes)
            for (std::size_t at = 0; (at = bytes.find(prefix, at)) != std::string::npos;)
                names.emplace(nextToken("\"", bytes, at));
    }
    return {names.begin(), names.end()};
}

std::string lastOf(const std::string& text, std::size_t bytes)
{
    // The smaller of the two sizes keeps the subtraction from wrapping: a text of 300 bytes with a
    // limit of 1000 is returned whole.
    return text.substr(text.size() - std::min(text.size(), bytes));
}

} // namespace

Monkey::Monkey(unsigned seed, bool photographs)
    : random_(seed), photographs_(photographs), targets_{{"switch", nodesNamed({"ms:vyh"})},
                                                         {"signal", nodesNamed({"tr:sem", "tr:smf"})},
                                                         {"train",
                                                          {"diesel", "steam", "electric", "coach", "boxcar",
                                                           "tank", "hopper", "flask"}}}
{
}

std::optional<std::string> Monkey::playSession()
{
    // Mostly it comes back to the files of its last session; a new player has the tutorial and the usual
    // keys.
    if (!user_ || oneIn(3))
        unlockEveryLevel(user_.emplace());
    // The new process starts with no keys down and nothing chosen, so what was noted in the last
    // session must go, or releaseAll would let go of keys that are not held.
    screen_ = &kMenus[0];
    turnsOnScreen_ = 0;
    mode_.clear();
    held_.clear();

    LiveGame game(*user_);
    std::optional<std::string> fault = takeTurns(game);
    const Outcome outcome = game.finish();
    // Counted only after the turns, because goToStart takes its corner from the number.
    ++sessions_;
    // A sanitizer's report would come after this line.
    const bool choseQuit = screen_->nearQuit && outcome.lastLine().ends_with("the game ended before it");
    // A quit from a menu is no fault, whatever the status. Otherwise a bad status replaces the
    // fault that takeTurns gave, as it says more than that the game ended.
    if (choseQuit)
        ++visits_["quit from the menu"];
    else if (outcome.status != 0)
        fault = fmt::format("the game ended with status {}", outcome.status);
    if (!fault)
        return std::nullopt;
    return fmt::format("{} ({}; {}, {})\nThe script's end:\n{}\nThe log's end:\n{}", *fault, screen_->name,
                       mode_, level_, lastOf(outcome.output, 1000), lastOf(outcome.log, 12000));
}

std::vector<std::string> Monkey::unvisited() const
{
    // These names are the keys that the other methods count in visits_. A place spelled
    // differently there would stay unvisited for good, and the longer sessions would never come.
    std::vector<std::string> places{"play", "tutorial", "switch", "signal", "train"};
    for (const Screen& menu : kMenus)
        places.emplace_back(menu.name);
    places.insert(places.end(), std::begin(kModes), std::end(kModes));
    places.insert(places.end(), std::begin(kLevels), std::end(kLevels));
    if (photographs_)
        places.emplace_back("screenshot");
    std::erase_if(places, [this](const std::string& place) { return visits_.contains(place); });
    return places;
}

// Left to itself it would take an hour to find every corner, so most sessions begin in one, each in turn.
void Monkey::goToStart(LiveGame& game)
{
    constexpr int kOptionsLines[] = {18, 68, 118};
    constexpr int kModeCount = std::size(kModes);
    // If the game has ended, an empty reply stands in and counts as play; takeTurns then meets the
    // end at its next turn.
    const auto go = [&](const std::string& lines) { look(game.play(lines).value_or(Reply{})); };

    // Of every nine sessions, 0 to 3 begin in a mode, 4 to 6 in a page of the options, and 7 and 8
    // wherever the program starts.
    const int start = sessions_ % kStartCount;
    if (start < kModeCount) {
        go(script::toMainMenu() + script::toLevelSelect(static_cast<GameMode>(start)));
        // Only time attack offers the training level.
        const std::string_view level = kLevels[start == 0 || sessions_ == start ? start : 1 + below(3)];
        // look updates level_ after each step. The bound ends the search when the wanted level
        // never shows.
        for (std::size_t turns = 0; turns < std::size(kLevels) && level_ != level; ++turns)
            go(script::selectNextLevel());
        go(script::startLevel());
    } else if (start - kModeCount < std::ssize(kOptionsLines)) {
        go(script::toMainMenu() + script::clickMenu(68) +
           script::clickMenu(kOptionsLines[start - kModeCount]));
        if (screen_->name == "graphics")
            go(script::clickMenu(240));
    }
}

// It leaves wherever it happens to be; a short session that begins nowhere ends in the first loading.
std::optional<std::string> Monkey::takeTurns(LiveGame& game)
{
    goToStart(game);
    const int mostTurns = unvisited().empty() ? anyOf(kSessionTurns) : kUsualSessionTurns;
    // The count may fall below zero: a round that is being sat out holds the session open until
    // its end has been seen or the monkey counts as stuck.
    for (int turns = below(mostTurns); turns > 0 || isSittingOut(); --turns) {
        const std::optional<Reply> reply = game.play(nextMove(game));
        // On a screen near the quit button the end may be the monkey's own doing, so playSession
        // judges it by the last line and the status.
        if (!reply)
            return screen_->nearQuit ? std::nullopt : std::optional("the game ended by itself");
        look(*reply);
        if (turnsOnScreen_ > kStuckAfterTurns)
            return "there is no way on from this screen";
    }
    return std::nullopt;
}

void Monkey::look(const Reply& reply)
{
    const Screen& screen = screenOf(reply);
    if (&screen != screen_) {
        turnsOnScreen_ = 0;
        // In seconds of play, not turns: once this moment has passed, playMove presses escape to
        // get away.
        boredAt_ = seconds_ + below(unvisited().empty() && oneIn(5) ? kLongStaySeconds : kShortStaySeconds);
    }
    screen_ = &screen;
    ++visits_[std::string(screen.name)];
    // Turns in play count only from ten minutes after boredom set in, as a round may rightly last
    // long. In menus each turn counts.
    if (&screen != &kPlay || seconds_ > boredAt_ + kLongStaySeconds)
        ++turnsOnScreen_;

    // The mode is read only on the level select and kept for the round, when the play screen is
    // credited with it.
    for (const std::string_view mode : kModes)
        if (screen.name == "level select" && reply.shows(mode))
            mode_ = mode;
    for (const std::string_view level : kLevels)
        if (reply.shows(level))
            level_ = level;
    tutorialShown_ = reply.shows("Skip");
    if (tutorialShown_)
        ++visits_["tutorial"];
    if (&screen == &kPlay && !mode_.empty()) {
        ++visits_[mode_];
        ++visits_[level_];
    }
}

// Of all rounds only this kind ends without skill.
bool Monkey::isSittingOut() const
{
    return screen_ == &kPlay && mode_ == "Checkpoint" && !visits_.contains("round end");
}

// The moves

std::string Monkey::nextMove(LiveGame& game)
{
    // The first picture is taken as soon as play is reached; later ones come about once in 2000
    // turns. It takes the whole turn, with no wait.
    if (photographs_ &&
        (oneIn(kTurnsPerScreenshot) || (screen_ == &kPlay && !visits_.contains("screenshot")))) {
        ++visits_["screenshot"];
        return "screenshot " + (*user_ / "picture.png").string();
    }
    // Keys often stay down over several turns, so that moves also happen while others are held.
    std::string lines = oneIn(4) ? releaseAll() : "";
    lines += oneIn(6) ? wildMove() : screen_ == &kPlay ? playMove(game) : menuMove();
    // Often the next move comes at once, in the middle of whatever this one has started.
    return lines + wait(oneIn(2) ? 3 : screen_ == &kPlay ? 120 : 45);
}

std::string Monkey::menuMove()
{
    const Area all = screen_->controls;
    // On a wide menu half of the clicks go to this strip. A menu no wider than 250, such as the
    // level select at 100, is used whole.
    const Area leftEdge{all.x, all.y, 250, all.height};
    switch (below(16)) {
    case 0:
        return oneIn(2) ? "key escape\n" : "";
    case 1:
    case 2:
        return fmt::format("key {}\n", anyOf(kMenuKeys));
    case 3:
        return drag(all, all, "mbtn_0");
    default:
        return pointIn(all.width > leftEdge.width && oneIn(2) ? leftEdge : all) + "key mbtn_0\n";
    }
}

std::string Monkey::playMove(LiveGame& game)
{
    constexpr Area kTrainTables[] = {{395, 1077, 816, 96}, {395, 33, 816, 96}};
    constexpr Area kTutorialButtons{350, 237, 256, 165};
    constexpr Area kTutorialTitle{10, 148, 700, 60};

    // Boredom gives way to sitting out, or the round would be left before its end is seen.
    if (seconds_ > boredAt_ && !isSittingOut())
        return "key escape\n";
    if (tutorialShown_ && oneIn(10))
        return oneIn(8) ? drag(kTutorialTitle, kPlay.controls, "mbtn_0") : clickIn(kTutorialButtons);
    // Of twelve draws two go to switches, four to signals, one to trains, two to the tables, one
    // to a drag and two to keys.
    switch (below(12)) {
    case 0:
    case 1:
        return clickOnA("switch", game);
    case 2:
    case 3:
    case 4:
    case 5:
        return clickOnA("signal", game);
    case 6:
        return clickOnA("train", game);
    case 7:
    case 8:
        return clickIn(anyOf(kTrainTables));
    case 9:
        return drag(kPlay.controls, kPlay.controls, anyOf(kButtons));
    default:
        return hold(anyOf(kPlayKeys));
    }
}

std::string Monkey::wildMove()
{
    // Reaches 50 beyond the 1600 by 1200 picture on each side, to try positions outside it as
    // well.
    constexpr Area kAnywhere{-50, -50, 1700, 1300};
    const std::string_view key = kKeyNames[below(kKeyCount)];
    switch (below(6)) {
    case 0:
        return hold(key);
    case 1:
        return fmt::format("key {}\n", key);
    case 2:
        return hold(anyOf(kButtons));
    case 3:
        // Gives -10 to 10, zero included.
        return fmt::format("wheel {}\n", below(21) - 10);
    case 4:
        return pointIn(kAnywhere) + "key mbtn_0\nkey mbtn_0\n";
    default:
        return clickIn(kAnywhere);
    }
}

// Most names belong to another level, or to something that is out of view.
std::string Monkey::clickOnA(const std::string& kind, LiveGame& game)
{
    for (int tries = 0; tries < 10; ++tries) {
        // This is played at once, while the move is still being put together: the aim has to
        // succeed before a click is worth returning. The click itself goes out with the rest of
        // the turn.
        const std::optional<Reply> reply = game.play("try aim " + anyOf(targets_[kind]));
        if (reply && !reply->refused) {
            ++visits_[kind];
            return click();
        }
    }
    // After ten misses the turn is only a wait. The same happens if the game has ended, which
    // takeTurns notices on its next play.
    return "";
}

// Lines of script

std::string Monkey::pointIn(Area area)
{
    // Drawn in a statement of its own: C++ leaves the order of a call's arguments open, and with
    // two draws in one call the same seed could give x and y swapped.
    const int x = area.x + below(area.width);
    return fmt::format("move {} {}\n", x, area.y + below(area.height));
}

std::string Monkey::click()
{
    return fmt::format("key {}\n", oneIn(2) ? kButtons[0] : anyOf(kButtons));
}

std::string Monkey::clickIn(Area area)
{
    // Made first for the same reason, as the operands of + may be evaluated in either order.
    const std::string move = pointIn(area);
    return move + click();
}

std::string Monkey::drag(Area from, Area to, std::string_view button)
{
    std::string lines = pointIn(from);
    lines += hold(button);
    // One to four moves, since below(4) gives 0 to 3 and the loop includes zero.
    for (int moves = below(4); moves >= 0; --moves)
        lines += pointIn(to);
    // One drag in four leaves the button down for later turns; the others let go of everything
    // held, not just this button.
    return oneIn(4) ? lines : lines + releaseAll();
}

std::string Monkey::hold(std::string_view key)
{
    // A key held twice is noted once and so gets a single "up".
    held_.insert(key);
    return fmt::format("down {}\n", key);
}

std::string Monkey::releaseAll()
{
    std::string lines;
    // The exchange empties the set as the lines are made, so no key is released twice.
    for (const std::string_view key : std::exchange(held_, {}))
        lines += fmt::format("up {}\n", key);
    return lines;
}

std::string Monkey::wait(int mostFrames)
{
    // The bound itself is included: 120 frames allow up to 2 seconds, and 3 up to 0.05.
    const double seconds = below(mostFrames + 1) / 60.0;
    // This sum is the monkey's only clock. It counts the waits asked for here, not real time, so
    // boredom does not depend on the machine's speed.
    seconds_ += seconds;
    return fmt::format("wait {:.4f}", seconds);
}

} // namespace ferrovane::test
