#pragma once

#include "game/core/log.h"
#include "game/core/module.h"
#include "host/console.h"
#include "host/events.h"
#include "host/module.h"

#include <exception>

namespace ferrovane {

/// Every call that the host makes into the module runs through this: no exception may reach the host. One
/// that gets this far ends the module: it is logged, moduleRunning is cleared and the call answers zero, so
/// that the next tick ends the game the ordinary way, with the player's files saved.
template <typename Call>
auto guarded(Call call) noexcept -> decltype(call())
{
    try {
        return call();
    } catch (const std::exception& error) {
        logMessage(LogKind::Message, "%s: %s", kModuleGaveUp, error.what());
        moduleRunning = false;
        return decltype(call())();
    }
}

/// Stands in for a listener before the host, and hands each event on, guarded.
class GuardedListener final : public EventListener {
public:
    explicit GuardedListener(EventListener& listener) : listener_(listener) {}
    void onEvent(const HostEvent& event) override
    {
        guarded([&] { listener_.onEvent(event); });
    }

private:
    EventListener& listener_;
};

/// Stands in for a command handler before the host, and hands each command on, guarded.
class GuardedHandler final : public CommandHandler {
public:
    explicit GuardedHandler(CommandHandler& handler) : handler_(handler) {}
    bool onCommand(const CommandArgs& args) override
    {
        return guarded([&] { return handler_.onCommand(args); });
    }

private:
    CommandHandler& handler_;
};

} // namespace ferrovane
