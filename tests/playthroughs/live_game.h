#pragma once

#include "support/program.h"

#include <sys/types.h>

#include <optional>

namespace ferrovane::test {

/// What the game shows after some lines of script.
struct Reply {
    std::vector<std::string> labels;
    /// A line that began with "try" has failed.
    bool refused = false;
    std::size_t objects = 0;
    std::size_t heapBytes = 0;

    bool shows(std::string_view label) const;
};

/// The real launcher on the starter data, with a script that is written while it runs.
class LiveGame {
public:
    explicit LiveGame(const TempFolder& user);
    ~LiveGame();
    LiveGame(const LiveGame&) = delete;
    LiveGame& operator=(const LiveGame&) = delete;

    /// Runs the lines. Nothing when the game has ended, or has hung and was killed.
    std::optional<Reply> play(std::string_view lines);
    /// Ends the script, and with it the game. The outcome's output is the whole script.
    Outcome finish();

    void signal(int number) const;
    /// Whether the signal has reached the game: it is no longer pending, ignored or handled.
    bool hasTaken(int number) const;
    /// Waits for the game to end with its script still open; one that hangs is killed.
    Outcome awaitEnd();

private:
    std::optional<std::string> readLine();

    TempFolder folder_;
    pid_t child_ = 0;
    int toGame_ = -1;
    int fromGame_ = -1;
    std::string unread_;
    std::string script_;
};

} // namespace ferrovane::test
