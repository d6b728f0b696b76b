#include "launcher/run.h"

#include "base/player_files.h"
#include "base/user_folder_lock.h"
#include "engine/audio/mixer.h"
#include "engine/services/engine.h"
#include "engine/services/script.h"
#include "engine/services/unsaved_files.h"
#include "engine/video/offscreen_device.h"
#include "engine/video/window_device.h"
#include "launcher/last_words.h"
#include "launcher/module_library.h"

#include <fmt/core.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>

namespace ferrovane::launcher {
namespace {

using engine::Engine;

volatile std::sig_atomic_t wasAskedToQuit = 0;

/// The first signal asks the game to end the ordinary way, saving the player's files. The game may be stuck
/// and never get there, so a second one ends it at once, by the signal's own default.
extern "C" void askToQuit(int signal)
{
    if (!wasAskedToQuit) {
        wasAskedToQuit = 1;
        return;
    }
    // The log's last line would otherwise be whatever the game said before it stuck.
    constexpr std::string_view kEndedAtOnce =
        "ferrovane: a second signal ends the game at once; the player's "
        "files that it has not saved stay as they were\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kEndedAtOnce.data(), kEndedAtOnce.size());
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

/// Signals end the game the ordinary way, so that the player's files are saved; also a closed terminal. A
/// signal that was ignored when the game started, as nohup ignores a closed terminal's, stays ignored.
void catchSignals()
{
    constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction asking = {};
    asking.sa_handler = askToQuit;
    asking.sa_flags = SA_RESTART;
    // One handler at a time, so that a second signal always finds the mark of the first.
    sigemptyset(&asking.sa_mask);
    for (const int signal : kEndingSignals)
        sigaddset(&asking.sa_mask, signal);
    for (const int signal : kEndingSignals) {
        struct sigaction before = {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
            sigaction(signal, &asking, nullptr);
    }
    // A closed pipe or a file size limit should fail the write, not the game.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

/// Keeps to 60 frames a second at most, the pace of the camera's steps.
class Pacer {
public:
    /// Waits until the next frame is due, and answers the seconds since the last.
    double awaitFrame()
    {
        constexpr auto kFrame = std::chrono::duration_cast<Clock::duration>(Seconds(Engine::kFrameTime));
        std::this_thread::sleep_until(due_);
        const Clock::time_point now = Clock::now();
        due_ = std::max(due_ + kFrame, now); // oversleeping is made up for, a slow frame is not
        return Seconds(now - std::exchange(last_, now)).count();
    }

private:
    using Clock = std::chrono::steady_clock;
    using Seconds = std::chrono::duration<double>;

    Clock::time_point last_ = Clock::now();
    Clock::time_point due_ = last_;
};

std::optional<engine::Script> openScript(const Options& options, std::ifstream& file, Engine& host)
{
    if (!options.script)
        return std::nullopt;
    file.open(*options.script);
    if (!file || std::filesystem::is_directory(*options.script))
        throw std::runtime_error(fmt::format("cannot read the script '{}'", options.script->string()));
    return engine::Script(host, options.script->filename().string(), file, std::cout);
}

/// One game at a time plays from a user folder. A second one stops before its window opens, having read and
/// saved nothing there.
UserFolderLock holdUserFolder(Engine& host, const std::filesystem::path& folder)
{
    host.fileSystem().checkUserFolder();
    UserFolderLock lock(folder);
    if (lock.isInUse())
        throw std::runtime_error(
            fmt::format("'{}': {}; this one does not start", folder.string(), kFolderInUse));
    // A folder that is not there has been said already.
    if (!lock.fault().empty() && !host.log().failure())
        host.log().write(fmt::format("the user folder '{}' cannot be held for this game alone ({}), so a "
                                     "second game on it would not be stopped",
                                     folder.string(), lock.fault()));
    return lock;
}

void runFrames(Engine& host, std::optional<engine::Script>& script, bool headless)
{
    Pacer pacer;
    do {
        if (wasAskedToQuit || (script && !script->step()))
            host.execute("quit");
    } while (host.runFrame(headless ? Engine::kFrameTime : pacer.awaitFrame()));
}

} // namespace

bool runGame(const Options& options)
{
    std::error_code error;
    if (!std::filesystem::is_directory(options.dataRoot, error))
        throw std::runtime_error(fmt::format("there is no data root at '{}'", options.dataRoot.string()));

    const ModuleLibrary library(options.module); // first, so that it outlives the module's objects
    Engine host(
        {.dataRoot = options.dataRoot, .userFolder = options.userFolder, .windowSize = options.windowSize});
    std::ifstream scriptFile;
    std::optional<engine::Script> script = openScript(options, scriptFile, host);
    const UserFolderLock folderLock = holdUserFolder(host, options.userFolder);
    const std::unique_ptr<engine::VideoDevice> video =
        options.headless ? std::make_unique<engine::OffscreenDevice>(host) : engine::makeWindowDevice(host);
    catchSignals();
    const auto mixer = options.headless ? nullptr : engine::Mixer::open(host);

    GameInterface& game = library.interconnect(host);
    host.connect(game);
    // The module asks for the account's name itself, once for all the files that it reads and saves; the
    // record learns the names of the settings and the scores as the module reads them.
    engine::unsavedFiles().expect(savedFileNames(""));
    host.loadPreferences();
    game.init();
    game.start();
    runFrames(host, script, options.headless);
    game.deinit();
    host.savePreferences();
    host.fileSystem().syncSavedFolders();
    host.disconnect();

    if (script)
        script->checkFinished();
    if (const auto& failure = host.log().failure()) {
        sayLastWords(*failure);
        return false;
    }
    return true;
}

} // namespace ferrovane::launcher
