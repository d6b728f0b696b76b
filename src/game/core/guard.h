#pragma once

#include "game/core/log.h"
#include "game/core/module.h"
#include "host/console.h"
#include "host/events.h"
#include "host/module.h"

#include <exception>
#include <new>
#include <string_view>

namespace ferrovane {

/// Logs the first fault that reached the guard; nothing that this logs may throw in its turn.
inline void giveUp(const char* fault) noexcept
{
    try {
        if (!hasGivenUp)
            logMessage(LogKind::Message, "%s: %s", kModuleGaveUp, fault);
    } catch (...) {
        // The host could not take the line; the game ends all the same.
    }
    hasGivenUp = true;
    moduleRunning = false;
}

/// Every call that the host makes into the module runs through this: no exception may reach the host. One
/// that gets this far ends the module: the first is logged, moduleRunning is cleared and the call answers
/// zero, so that the next tick ends the game the ordinary way, with the player's files saved.
template <typename Call>
auto guarded(Call call) noexcept -> decltype(call())
{
    try {
        return call();
    } catch (const std::exception& error) {
        giveUp(error.what());
    } catch (...) {
        giveUp("a fault of no known kind");
    }
    return decltype(call())();
}

/// The same around the saving of one of the player's files, whose fault is always said, also after the
/// game has given up: the player must hear of every file that was not saved.
template <typename Call>
void guardedSave(std::string_view name, Call call) noexcept
{
    const auto say = [name](const char* fault) noexcept {
        try {
            logMessage(LogKind::Message, "%s '%.*s': %s; the old file stays", kModuleLostAFile,
                       static_cast<int>(name.size()), name.data(), fault);
        } catch (...) {
            // The host could not take the line.
        }
        moduleRunning = false;
    };
    try {
        call();
    } catch (const std::exception& error) {
        say(error.what());
    } catch (...) {
        say("a fault of no known kind");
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

/// Stands in for a descriptor before the host, which owns it, and hands each call on, guarded.
class GuardedDescriptor final : public NodeDescriptor {
public:
    /// Null for null.
    static NodeDescriptor* wrap(NodeDescriptor* descriptor)
    {
        if (!descriptor)
            return nullptr;
        auto* guard = new (std::nothrow) GuardedDescriptor(*descriptor);
        if (!guard)
            descriptor->destroy();
        return guard;
    }

    ~GuardedDescriptor() override
    {
        guarded([this] { descriptor_.destroy(); });
    }

    ClassId classId() const override { return descriptor_.classId(); }
    std::uint32_t hostQuery() const override { return descriptor_.hostQuery(); }
    void write(DescriptorStream& stream) const override
    {
        guarded([&] { descriptor_.write(stream); });
    }
    void read(DescriptorStream& stream) override
    {
        guarded([&] { descriptor_.read(stream); });
    }
    void applyTo(ModuleObject& object) const override
    {
        guarded([&] { descriptor_.applyTo(object); });
    }
    void captureFrom(ModuleObject& object) override
    {
        guarded([&] { descriptor_.captureFrom(object); });
    }
    void finish() override
    {
        guarded([this] { descriptor_.finish(); });
    }
    bool isShared() const override { return descriptor_.isShared(); }

private:
    explicit GuardedDescriptor(NodeDescriptor& descriptor) : descriptor_(descriptor) {}

    NodeDescriptor& descriptor_;
};

} // namespace ferrovane
