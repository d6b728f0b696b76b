#pragma once

#include "host/console.h"

namespace ferrovane {

/// The console commands "quit", "gm_show_icons", "gm_track_alpha" and "gm_tj_test".
class ModuleCommandHandler final : public CommandHandler {
public:
    /// Any name counts as handled.
    bool onCommand(const CommandArgs& args) override;
};

/// Binds them to the handler until HostEngine::removeCommandHandler.
void registerModuleCommands(CommandHandler& handler);

} // namespace ferrovane
