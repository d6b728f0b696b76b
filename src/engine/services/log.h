#pragma once

#include "host/host.h"

#include <functional>
#include <optional>

namespace ferrovane::engine {

/// The log, which also remembers why the run failed, if it did.
class Log final : public HostLog {
public:
    using Sink = std::function<void(LogKind kind, std::string_view line)>;

    /// Without a sink, lines go to standard error.
    explicit Log(Sink sink = {}) : sink_(std::move(sink)) {}

    /// Never throws, also when memory has run out.
    void write(LogKind kind, std::string_view line) noexcept override;
    /// A line of the engine's own.
    void write(std::string_view line) noexcept { write(LogKind::Message, line); }

    /// Logs a fault that makes the run end with status 1.
    void fail(std::string_view reason) noexcept;
    /// The same for a file that could not be saved, with nothing to allocate.
    void failSaving(std::string_view path, const char* why) noexcept;
    /// The first such fault.
    const std::optional<std::string>& failure() const { return failure_; }

private:
    void remember(std::string_view reason) noexcept;

    Sink sink_;
    std::optional<std::string> failure_;
};

} // namespace ferrovane::engine
