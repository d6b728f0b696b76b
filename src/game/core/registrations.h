#pragma once

#include "game/core/guard.h"
#include "game/core/module.h"

#include <initializer_list>

namespace ferrovane {

// The host must never call into an object that is gone. These hold a registration for as long as they
// live; as a std::optional member, from emplace to reset. The host is given a guard in the object's place.

class ListenerRegistration {
public:
    ListenerRegistration(EventListener& listener, EventFilter filter) : guard_(listener)
    {
        hostEngine().addListener(guard_, filter);
    }
    ~ListenerRegistration() { hostEngine().removeListener(guard_); }
    ListenerRegistration(const ListenerRegistration&) = delete;
    ListenerRegistration& operator=(const ListenerRegistration&) = delete;

private:
    GuardedListener guard_;
};

class CommandRegistration {
public:
    explicit CommandRegistration(CommandHandler& handler,
                                 std::initializer_list<std::string_view> commands = {})
        : guard_(handler), id_(hostEngine().addCommandHandler(guard_))
    {
        for (const std::string_view command : commands)
            bind(command);
    }
    ~CommandRegistration() { hostEngine().removeCommandHandler(guard_); }
    CommandRegistration(const CommandRegistration&) = delete;
    CommandRegistration& operator=(const CommandRegistration&) = delete;

    void bind(std::string_view command) const { hostEngine().bindCommand(command, id_); }

private:
    GuardedHandler guard_;
    int id_;
};

} // namespace ferrovane
