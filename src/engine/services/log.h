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

    void write(LogKind kind, std::string_view line) override;
    /// A line of the engine's own.
    void write(std::string_view line) { write(LogKind::Message, line); }

    /// Logs a fault that makes the run end with status 1.
    void fail(std::string_view reason);
    /// The first such fault.
    const std::optional<std::string>& failure() const { return failure_; }

private:
    Sink sink_;
    std::optional<std::string> failure_;
};

} // namespace ferrovane::engine
