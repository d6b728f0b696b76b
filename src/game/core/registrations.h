#pragma once

#include "game/core/module.h"

#include <initializer_list>

namespace ferrovane {

// The host must never call into an object that is gone. These hold a registration for as long as they
// live; as a std::optional member, from emplace to reset.

class ListenerRegistration {
public:
    ListenerRegistration(EventListener& listener, EventFilter filter) : listener_(listener)
    {
        hostEngine().addListener(listener, filter);
    }
    ~ListenerRegistration() { hostEngine().removeListener(listener_); }
    ListenerRegistration(const ListenerRegistration&) = delete;
    ListenerRegistration& operator=(const ListenerRegistration&) = delete;

private:
    EventListener& listener_;
};

class CommandRegistration {
public:
    explicit CommandRegistration(CommandHandler& handler,
                                 std::initializer_list<std::string_view> commands = {})
        : handler_(handler), id_(hostEngine().addCommandHandler(handler))
    {
        for (const std::string_view command : commands)
            bind(command);
    }
    ~CommandRegistration() { hostEngine().removeCommandHandler(handler_); }
    CommandRegistration(const CommandRegistration&) = delete;
    CommandRegistration& operator=(const CommandRegistration&) = delete;

    void bind(std::string_view command) const { hostEngine().bindCommand(command, id_); }

private:
    CommandHandler& handler_;
    int id_;
};

} // namespace ferrovane
