#pragma once

#include "host/host.h"

namespace ferrovane {

/// One line to the host's log, by the rules of printf, cut to 1023 bytes and without trailing line ends.
/// The format is always a literal, never text from outside.
[[gnu::format(printf, 2, 3)]] void logMessage(LogKind kind, const char* format, ...);

} // namespace ferrovane
