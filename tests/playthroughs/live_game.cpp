/*
 * Runs the game as a child process and talks to it over two pipes: script lines go down one, and
 * what it prints comes back up the other, cut into lines by readLine. play asks for the usage
 * last, so that line marks the end of each answer. A missing line means that the output has ended,
 * and finish then collects the status and the log.
 */
#include "playthroughs/live_game.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <utility>

namespace ferrovane::test {
namespace {

/// An answer takes milliseconds; this is far beyond what the busiest machine makes of them.
constexpr int kHungAfterMs = 200'000;

// It closes nothing itself: LiveGame's constructor closes the game's two ends, and finish the
// other two.
struct Pipe {
    Pipe()
    {
        if (pipe2(ends, O_CLOEXEC) != 0)
            throw std::system_error(errno, std::generic_category(), "cannot make a pipe");
    }
    int reading() const { return ends[0]; }
    int writing() const { return ends[1]; }

    int ends[2]{};
};

} // namespace

bool Reply::shows(std::string_view label) const
{
    return std::ranges::count(labels, label) > 0;
}

LiveGame::LiveGame(const TempFolder& user)
{
    std::signal(SIGPIPE, SIG_IGN); // the game may end before it has read all
    const Pipe input;
    const Pipe output;
    child_ = startProgram(headlessCommand(buildFolder() / "data", user, "/dev/stdin"), input.reading(),
                          output.writing(), folder_ / "log");
    // Only the game may hold these ends now. With the writing end still open here, readLine would
    // never see the output end.
    close(input.reading());
    close(output.writing());
    toGame_ = input.writing();
    fromGame_ = output.reading();
}

LiveGame::~LiveGame()
{
    if (child_ != 0)
        finish();
}

std::optional<Reply> LiveGame::play(std::string_view lines)
{
    script_.append(lines).append("\n");
    const std::string request = std::string(lines) + "\nlabels\nusage\n";
    if (write(toGame_, request.data(), request.size()) < 0)
        return std::nullopt;

    constexpr std::string_view kLabel = "label: ";
    Reply reply;
    while (const std::optional<std::string> line = readLine()) {
        if (line->starts_with(kLabel))
            reply.labels.push_back(line->substr(kLabel.size()));
        reply.refused |= line->starts_with("failed: ");
        if (std::sscanf(line->c_str(), "usage: %zu objects, %zu bytes", &reply.objects, &reply.heapBytes) ==
            2)
            return reply;
    }
    return std::nullopt;
}

Outcome LiveGame::finish()
{
    close(toGame_);
    // Reading to the end keeps the game from blocking on a full pipe before it can exit.
    while (readLine()) {
    }
    close(fromGame_);
    // With child_ at 0 the destructor does not finish a second time.
    const int status = awaitProgram(std::exchange(child_, 0));
    return {status, script_, folder_.read("log")};
}

void LiveGame::signal(int number) const
{
    kill(child_, number);
}

bool LiveGame::hasTaken(int number) const
{
    // The kernel's masks of the signals that wait for the process or for one of its threads, in hex.
    std::ifstream status("/proc/" + std::to_string(child_) + "/status");
    // Signal n has bit n - 1: for 15 the mask is 0x4000.
    const std::uint64_t bit = std::uint64_t{1} << (number - 1);
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("SigPnd:") || line.starts_with("ShdPnd:"))
            if (std::stoull(line.substr(line.find(':') + 1), nullptr, 16) & bit)
                return false;
    return true;
}

Outcome LiveGame::awaitEnd()
{
    while (readLine()) {
    }
    return finish();
}

std::optional<std::string> LiveGame::readLine()
{
    while (unread_.find('\n') == std::string::npos) {
        pollfd answer{.fd = fromGame_, .events = POLLIN};
        // After the kill the pipe reaches its end, so the read below returns instead of blocking.
        if (poll(&answer, 1, kHungAfterMs) == 0)
            kill(child_, SIGKILL);
        char bytes[4096];
        const ssize_t count = read(fromGame_, bytes, sizeof bytes);
        if (count <= 0)
            return std::nullopt;
        // One read may bring several lines or part of one; the rest stays here for the next call.
        unread_.append(bytes, count);
    }
    const std::string line = unread_.substr(0, unread_.find('\n'));
    unread_.erase(0, line.size() + 1);
    return line;
}

} // namespace ferrovane::test
