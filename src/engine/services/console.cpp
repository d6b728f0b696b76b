/*
 * Runs console lines and keeps the variables that they set. The first word picks a bound handler
 * or, failing that, a defined command; a name that is neither is ignored. The built-in "set"
 * guesses a type from its words, then converts the value to the type that the variable already
 * has. Bindings name handlers by id, and bind and removeHandler see to it that each id exists, so
 * execute needs no check.
 */
#include "engine/services/console.h"

#include "engine/services/log.h"

#include <fmt/core.h>

#include <algorithm>

namespace ferrovane::engine {
namespace {

constexpr int kFirstValue = 2; // after "set" and the name

/// The value of a "set" line, in the type that its words suggest.
std::optional<CvarRecord> valueOf(const Arguments& arguments)
{
    const int count = arguments.count() - kFirstValue;
    if (count == 1) {
        // The order matters, as a whole number would also parse as a float: "1" becomes an int and
        // "1.5" a float.
        if (const auto whole = arguments.intArg(kFirstValue))
            return CvarRecord::ofInt(*whole);
        if (const auto real = arguments.floatArg(kFirstValue))
            return CvarRecord::ofFloat(*real);
    }
    if (count != 3 && count != 4)
        return std::nullopt;

    // With three components, the fourth keeps its value from kWhite.
    CvarRecord colour = CvarRecord::ofColour(kWhite);
    for (int i = 0; i < count; ++i) {
        const auto component = arguments.intArg(kFirstValue + i);
        if (!component)
            return std::nullopt;
        colour.colourValue[i] = std::clamp(*component, 0, 255);
    }
    return colour;
}

// Only int and float convert into each other; a colour never becomes a number, nor a number a
// colour.
std::optional<CvarRecord> converted(const CvarRecord& value, CvarType type)
{
    if (type == CvarType::Untyped || type == value.type)
        return value;
    if (type == CvarType::Float && value.type == CvarType::Int)
        return CvarRecord::ofFloat(static_cast<float>(value.intValue));
    if (type == CvarType::Int && value.type == CvarType::Float)
        return CvarRecord::ofInt(truncateToInt(value.floatValue));
    return std::nullopt;
}

} // namespace

Console::Console(Log& log) : log_(log)
{
    // The command captures this, so the console must stay at its address.
    define("set", [this](const Arguments& arguments) { set(arguments); });
}

void Console::define(std::string_view name, Command command)
{
    commands_[std::string(name)] = std::move(command);
}

int Console::addHandler(CommandHandler& handler)
{
    // Ids only count up, so a removed handler's id does not pass to a later one.
    handlers_[++lastHandlerId_] = &handler;
    return lastHandlerId_;
}

void Console::removeHandler(CommandHandler& handler)
{
    std::erase_if(handlers_, [&handler](const auto& entry) { return entry.second == &handler; });
    // This must follow the erasure above, as it drops the bindings whose id has just gone.
    std::erase_if(bindings_, [this](const auto& binding) { return !handlers_.contains(binding.second); });
}

void Console::bind(std::string_view name, int handlerId)
{
    if (handlers_.contains(handlerId))
        bindings_[std::string(name)] = handlerId;
}

void Console::execute(std::string_view line)
{
    const Arguments arguments(line);
    const auto name = arguments.text(0);
    if (!name)
        return;
    // Bindings come first, so a handler can take over the name of a defined command, even "set".
    if (const auto binding = bindings_.find(*name); binding != bindings_.end())
        handlers_.at(binding->second)->onCommand(arguments);
    else if (const auto command = commands_.find(*name); command != commands_.end())
        command->second(arguments);
}

CvarRecord& Console::registerCvar(std::string_view name, const CvarRecord& initial)
{
    // A value set before registration is kept if it converts: "set x 2" and then a float
    // registration give 2.0. Otherwise the initial value replaces it.
    CvarRecord& variable = variables_.try_emplace(std::string(name), initial).first->second;
    variable = converted(variable, initial.type).value_or(initial);
    return variable;
}

CvarRecord* Console::findCvar(std::string_view name)
{
    const auto found = variables_.find(name);
    return found != variables_.end() ? &found->second : nullptr;
}

void Console::set(const Arguments& arguments)
{
    const std::string_view name = arguments.text(1).value_or("");
    std::optional<CvarRecord> value = valueOf(arguments);
    if (const CvarRecord* variable = findCvar(name); variable && value)
        value = converted(*value, variable->type);

    // An unknown name is added with its guessed type. A bare "set" has a count of -1, so it has no
    // value and is logged.
    if (value)
        variables_[std::string(name)] = *value;
    else
        log_.write(fmt::format("cannot set '{}': its value is missing or of the wrong kind", name));
}

} // namespace ferrovane::engine
