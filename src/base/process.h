#pragma once

#include <sys/types.h>

#include <ctime>

namespace ferrovane {

/// Whether the process of that number may still be working on something that it last changed at that time (by
/// the system's clock). A process number comes free when its process ends and may go to another, so only a
/// process of that number that started before the last change can be the one that made it. What cannot be
/// told counts as running. Nothing here allocates, so that it may run when memory has run out.
bool mayStillRun(pid_t owner, const timespec& lastChanged) noexcept;

} // namespace ferrovane
