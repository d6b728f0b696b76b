#pragma once

#include "engine/services/arguments.h"

#include <functional>
#include <map>

namespace ferrovane::engine {

class Log;

/// Commands and variables.
class Console {
public:
    using Command = std::function<void(const Arguments&)>;

    explicit Console(Log& log);

    /// A command of the engine's own.
    void define(std::string_view name, Command command);

    int addHandler(CommandHandler& handler);
    void removeHandler(CommandHandler& handler);
    /// The latest binding of a name holds.
    void bind(std::string_view name, int handlerId);
    void execute(std::string_view line);

    /// A number that was set before it was registered keeps its value, in the registered type.
    CvarRecord& registerCvar(std::string_view name, const CvarRecord& initial);
    CvarRecord* findCvar(std::string_view name);

private:
    void set(const Arguments& arguments);

    Log& log_;
    std::map<std::string, Command, std::less<>> commands_;
    std::map<int, CommandHandler*> handlers_;
    std::map<std::string, int, std::less<>> bindings_;
    int lastHandlerId_ = 0;
    std::map<std::string, CvarRecord, std::less<>> variables_;
};

} // namespace ferrovane::engine
