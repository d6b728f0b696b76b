#pragma once

#include "packer/scratch_folder.h"

namespace ferrovane::packer {

// A single line with a halt and a siding. The tests count on its line numbers.
inline constexpr std::string_view kLayout = R"(title = "Halt"
board = [240, 80]
view = { from = [0, 150, -120], at = [0, 0] }
track = [
  { portal = "west", at = [-80, 0, 0], wired = true },
  { line = "halt", from = "west", lay = [{ straight = 50 }] },
  { points = "fork", kind = "left", from = "halt" },
  { line = "main", from = "fork.straight", lay = [{ straight = 50 }] },
  { portal = "east", at = [80, 0, 180], wired = true },
  { line = "siding", from = "fork.left", lay = [{ straight = 30 }], buffer = true },
]
signals = [{ from = "halt", to = "fork" }]
platforms = [{ line = "halt" }]
[landscape]
)";

inline constexpr std::string_view kDefinition = R"([params]
passmark 5
[io_defs]
rail_west io 0000FF
rail_east io FF8A1E
[io_pairs]
rail_west rail_east tg1|tm60
[predef_trains]
0|engine coach
[target_defs]
tg1 rail_halt E8409A
)";

struct Edit {
    std::string_view from;
    std::string_view to;
};

/// The level above, with the edit made in whichever of its two files holds the text.
inline void addHaltSources(const ScratchFolder& folder, Edit edit = {})
{
    for (auto [name, text] : {std::pair{"levels/level001.toml", std::string(kLayout)},
                              std::pair{"levels/level001.dat", std::string(kDefinition)}}) {
        if (const std::size_t at = text.find(edit.from); at != std::string::npos)
            text.replace(at, edit.from.size(), edit.to);
        folder.addSource(name, text);
    }
    folder.addSource("train_subs.cfg", "[engine]\n@us;x;a\n[tram]\n@us;x;b\n[coach]\n@us;x;c\n");
    folder.addSource("wagons/us/a.cfg", "d1 250\nd2 700\nd3 950\nfw_speed 50\nbw_speed 30\n");
    folder.addSource("wagons/us/b.cfg", "d1 250\nd2 700\nd3 950\nfw_speed 50\nbw_speed 30\nelectric 1\n");
    folder.addSource("wagons/us/c.cfg", "d1 250\nd2 800\nd3 1050\n");
    for (const std::string name : {"level001.sc", "level_def.sc", "demo.dat", "tutorial.dat"})
        folder.addSource("levels/" + name, "");
    folder.addSource("textures/variants.toml", "[styles]\nblue = 'rect { fill: blue }'\n"
                                               "[skies]\nclear = []\nblue = ['blue']\n");
    folder.addSource(
        "textures/skybox.svg",
        "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='4'><rect width='8' height='4' "
        "fill='white'/></svg>");
}

} // namespace ferrovane::packer
