#pragma once

#include "base/asked_names.h"
#include "packer/halt_level.h"
#include "support/program.h"

#include <fmt/core.h>

#include <algorithm>
#include <map>

namespace ferrovane::packer {

/// A dot for each texture that the game asks for, and a click for each of its sounds, each in a recipe file
/// of its own: sounds/asked/NAME.toml.
inline void addWhatTheGameAsksFor(const ScratchFolder& folder)
{
    for (const std::string_view texture : kAskedTextures)
        folder.addSource(fmt::format("textures/{}.svg", texture),
                         "<svg xmlns='http://www.w3.org/2000/svg' width='2' height='2'><rect width='2' "
                         "height='2' fill='white'/></svg>");
    folder.addSource("sounds/instruments.toml", "tick = { partials = [[1, 1]], ring = 0.01 }\n");
    for (const std::string_view sound : kAskedSounds)
        folder.addSource(fmt::format("sounds/asked/{}.toml", sound),
                         fmt::format("[\"{}.{}\"]\nseconds = 0.02\npeak = 0.5\nvoices = [{{ play = "
                                     "\"tick\", notes = \"A5\" }}]\n",
                                     sound, sound.starts_with("music/") ? "ogg" : "wav"));
}

/// The halt as the training level and as level001, with all else that the packer's command needs: the key
/// script, a list of pictures, models of the vehicles, and what the game asks for by name.
inline void addCommandSources(const ScratchFolder& folder, Edit edit = {})
{
    addWhatTheGameAsksFor(folder);
    addHaltSources(folder, edit);
    folder.addSource("levels/training.toml", kLayout);
    folder.addSource("levels/training.dat", kDefinition);
    folder.addSource("levels/training.sc", "");
    folder.addSource("keys.sc", "bind key_w step_forward\n");
    folder.addSource("textures/variants.toml", "[styles]\n[pictures]\n[skies]\nclear = []\n");
    for (const auto& [wagon, model] : {std::pair{"a", "diesel"}, {"b", "electric"}, {"c", "coach"}})
        folder.addSource(std::string("vehicles/us/") + wagon + ".toml",
                         readFile(std::string(FERROVANE_DATA_SOURCES "/vehicles/us/") + model + ".toml"));
}

/// Runs the packer's command; `program` holds the words that start the packer, when they are others.
inline test::Outcome packCommand(const std::filesystem::path& sources, const std::filesystem::path& root,
                                 std::vector<std::string> more = {}, std::vector<std::string> program = {})
{
    if (program.empty())
        program.push_back(test::buildFolder() / "ferrovane-pack");
    program.insert(program.end(), {sources, root});
    program.insert(program.end(), more.begin(), more.end());
    return test::runProgram(program);
}

/// Every entry in and below the folder, links not followed, with the bytes of each file and the target of
/// each link.
inline std::map<std::filesystem::path, std::string> contentsOf(const std::filesystem::path& folder)
{
    std::map<std::filesystem::path, std::string> contents;
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::recursive_directory_iterator(folder)) {
        const std::filesystem::path name = entry.path().lexically_relative(folder);
        if (entry.is_symlink())
            contents[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
        else
            contents[name] = entry.is_regular_file() ? readFile(entry.path()) : "folder";
    }
    return contents;
}

inline std::vector<std::filesystem::path> namesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> names;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}

} // namespace ferrovane::packer
