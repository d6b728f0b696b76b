#pragma once

#include "base/random.h"
#include "host/engine.h"
#include "host/host.h"

namespace ferrovane {

/// Keeps the host for the rest of the module's life. Called by interconnect, before anything else.
void connectHost(Host& host);

Host& host();

inline HostEngine& hostEngine()
{
    return host().engine();
}

inline ObjectRegistry& hostObjects()
{
    return hostEngine().objects();
}

/// Set by init. Whoever clears it ends the module: the next tick answers 0.
extern bool moduleRunning;

/// Set once the module has logged the fault that ends it, so that a fault met on every call is logged once.
/// Cleared by init.
extern bool hasGivenUp;

/// The generator for all that need not repeat. It is seeded with the time when the module is loaded.
extern RandomGenerator sharedRandom;

} // namespace ferrovane
