/*
 * Turns the command line into Options, or into a status to exit with. The defaults come first,
 * from the program's own place and the environment; an option that is given then overwrites its
 * field while CLI11 parses. Help and version end with CLI11's own status, and a mistake, also one
 * that parseSize finds, becomes a line on stderr and the usage status.
 */
#include "launcher/options.h"

#include "base/text.h"
#include "engine/services/display.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>

namespace ferrovane::launcher {
namespace {

namespace fs = std::filesystem;

constexpr int kUsageStatus = 2;

fs::path defaultUserFolder()
{
    // A relative path is passed over as an unset variable is, and HOME decides.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && fs::path(dataHome).is_absolute())
        return fs::path(dataHome) / "ferrovane";
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : ".") / ".local/share/ferrovane";
}

DisplayState parseSize(const std::string& text)
{
    // "1024x768" gives the sides 1024 and 768. A side that is no number counts as 0 and is left to
    // the window size check.
    const auto sides = splitTokens("x", text);
    if (sides.size() == 2) {
        const DisplayState size{parseStrictInt(sides[0]).value_or(0), parseStrictInt(sides[1]).value_or(0)};
        if (engine::isPossibleWindowSize(size))
            return size;
    }
    throw CLI::ValidationError("--window", "expected a size such as 1024x768");
}

} // namespace

std::variant<Options, int> parseOptions(int argc, const char* const* argv)
{
    // Follows the link to the program's real place, so that the defaults do not depend on the
    // folder it is started from.
    const fs::path beside = fs::read_symlink("/proc/self/exe").parent_path();
    Options options{beside / "libferrovane_game.so", beside / "data", defaultUserFolder()};

    CLI::App app("Ferrovane, a railway-traffic puzzle game", "ferrovane");
    const auto addOption = [&app](const char* name, const char* value, const char* help, auto take) {
        app.add_option_function<std::string>(name, take, help)->type_name(value);
    };
    addOption("--data", "DIR", "The data root (default: data, beside this program)",
              [&](const std::string& folder) { options.dataRoot = folder; });
    addOption("--user-dir", "DIR", "Where settings and scores are kept (default: $XDG_DATA_HOME/ferrovane)",
              [&](const std::string& folder) { options.userFolder = folder; });
    addOption("--window", "WxH", "Start in a window of this size",
              [&](const std::string& size) { options.windowSize = parseSize(size); });
    app.add_flag("--headless", options.headless, "No window and no sound; run as fast as possible");
    addOption("--script", "FILE", "Take the input from this script, and quit at its end",
              [&](const std::string& file) { options.script = file; });
    app.set_version_flag("--version", "ferrovane " FERROVANE_VERSION);

    try {
        // CLI11 makes Success a kind of ParseError, so it has to be caught first; otherwise --help
        // would be reported as a mistake.
        app.parse(argc, argv);
    } catch (const CLI::Success& success) {
        return app.exit(success);
    } catch (const CLI::ParseError& mistake) {
        std::cerr << "ferrovane: " << mistake.what() << " (see --help)\n";
        return kUsageStatus;
    }
    return options;
}

} // namespace ferrovane::launcher
