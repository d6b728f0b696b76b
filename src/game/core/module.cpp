/*
 * Keeps the state that the whole module shares; connectHost has to run before host(), which
 * dereferences the stored pointer.
 */
#include "game/core/module.h"

#include <ctime>

namespace ferrovane {
namespace {

Host* connectedHost = nullptr;

} // namespace

bool moduleRunning = false;
bool hasGivenUp = false;
RandomGenerator sharedRandom(static_cast<std::uint32_t>(std::time(nullptr)));

void connectHost(Host& host)
{
    connectedHost = &host;
}

Host& host()
{
    return *connectedHost;
}

} // namespace ferrovane
