/*
 * Passes log lines to the sink or to standard error and keeps the first reason for failure. Every
 * route to a failure ends in remember, which ignores later ones. Nothing here may throw, so each
 * step that can run out of memory has a fallback.
 */
#include "engine/services/log.h"

#include "host/module.h"

#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace ferrovane::engine {
namespace {

/// Short enough to need no memory of its own.
constexpr char kOutOfMemory[] = "out of memory";

/// In one piece, so that lines of two writers never mix, and with nothing to allocate.
void writeToStandardError(std::string_view line)
{
    std::array<iovec, 2> parts{iovec{const_cast<char*>(line.data()), line.size()},
                               iovec{const_cast<char*>("\n"), 1}};
    [[maybe_unused]] const ssize_t written = ::writev(STDERR_FILENO, parts.data(), parts.size());
}

} // namespace

void Log::write(LogKind kind, std::string_view line) noexcept
{
    // Lines with these openings count as failures though they arrive as plain log lines. They are
    // remembered before the sink runs, so a sink that throws cannot lose them.
    if (line.starts_with("Corrupted data file") || line.starts_with(kModuleGaveUp) ||
        line.starts_with(kModuleLostAFile) || line.starts_with(kModuleFoundNoLevels))
        remember(line);
    if (!sink_) {
        writeToStandardError(line);
        return;
    }
    try {
        sink_(kind, line);
    } catch (...) {
        writeToStandardError(line);
    }
}

void Log::fail(std::string_view reason) noexcept
{
    remember(reason);
    write(reason);
}

void Log::failSaving(std::string_view path, const char* why) noexcept
{
    std::array<char, 1024> line{};
    const int length =
        std::snprintf(line.data(), line.size(), "cannot write '%.*s': %s",
                      static_cast<int>(std::min<std::size_t>(path.size(), 900)), path.data(), why);
    // snprintf returns the length it wanted, or a negative number on error, hence the clamp to
    // 0..1023. A path of 2000 bytes is cut to 900, which leaves 106 for the reason.
    fail(std::string_view(line.data(), std::clamp(length, 0, static_cast<int>(line.size()) - 1)));
}

void Log::remember(std::string_view reason) noexcept
{
    if (failure_)
        return;
    try {
        failure_.emplace(reason);
    } catch (...) {
        failure_.emplace(kOutOfMemory);
    }
}

} // namespace ferrovane::engine
