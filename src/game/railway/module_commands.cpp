/*
 * Runs console commands from one table that pairs names with functions. registerModuleCommands
 * binds the table's names to a handler, and onCommand searches the same table for argument 0 and
 * calls the function beside it. A new command therefore needs only a function and a row.
 */
#include "game/railway/module_commands.h"

#include "game/core/nodes.h"
#include "game/railway/icon_manager.h"
#include "game/railway/track/rail_network.h"

namespace ferrovane {
namespace {

void quit(const CommandArgs& /*args*/)
{
    moduleRunning = false;
}

void showIcons(const CommandArgs& args)
{
    // Argument 0 is the command's name, so the value is argument 1. Without a value nothing
    // changes.
    if (const auto value = args.intArg(1))
        IconManager::instance().setVisible(*value != 0);
}

void setTrackAlpha(const CommandArgs& args)
{
    // Any number but 0 counts as 1, so 50 gives full alpha and not a half.
    if (const auto value = args.intArg(1))
        RailNetwork::instance().setTrackAlpha(*value != 0 ? 1 : 0);
}

GeometryBuffer* firstGeometry(Mesh* mesh)
{
    const MeshSubset* subset = mesh ? mesh->subset(0) : nullptr;
    return subset ? subset->geometry() : nullptr;
}

/// A trial of the host's geometry merging: "ms:mesh" becomes a part of "ms:mesh_base".
void mergeTestMeshes(const CommandArgs& /*args*/)
{
    GeometryBuffer* base = firstGeometry(meshOfNode(findNode("ms:mesh_base")));
    Mesh* mesh = meshOfNode(findNode("ms:mesh"));
    const GeometryBuffer* addition = firstGeometry(mesh);
    // An addition can only come from a mesh that exists, so this check also covers the use of mesh
    // below.
    if (!base || !addition)
        return;
    base->append(*addition, true);
    // Its geometry is now part of the base and would otherwise be drawn twice.
    mesh->setDrawn(false);
}

struct Command {
    std::string_view name;
    void (*run)(const CommandArgs& args);
};

constexpr Command kCommands[] = {
    {"quit", quit},
    {"gm_show_icons", showIcons},
    {"gm_track_alpha", setTrackAlpha},
    {"gm_tj_test", mergeTestMeshes},
};

} // namespace

bool ModuleCommandHandler::onCommand(const CommandArgs& args)
{
    for (const Command& command : kCommands)
        if (args.text(0) == command.name)
            command.run(args);
    return true;
}

void registerModuleCommands(CommandHandler& handler)
{
    const int id = hostEngine().addCommandHandler(handler);
    for (const Command& command : kCommands)
        hostEngine().bindCommand(command.name, id);
}

} // namespace ferrovane
