#pragma once

#include "host/ui.h"

#include <filesystem>
#include <optional>
#include <variant>

namespace ferrovane::launcher {

struct Options {
    std::filesystem::path module;
    std::filesystem::path dataRoot;
    std::filesystem::path userFolder;
    std::optional<DisplayState> windowSize;
    bool headless = false;
    std::optional<std::filesystem::path> script;
};

/// The options, or the status to exit with at once: after --help or --version, or a line about a mistake.
std::variant<Options, int> parseOptions(int argc, const char* const* argv);

} // namespace ferrovane::launcher
