#include "packer/layout/levels.h"

#include "packer/layout/check_track.h"
#include "packer/layout/ground.h"
#include "packer/layout/level_picture.h"
#include "packer/layout/level_scene.h"
#include "packer/layout/overview_map.h"
#include "packer/layout/read_layout.h"
#include "packer/model/glb.h"
#include "packer/source_files.h"
#include "packer/textures.h"

#include <fmt/core.h>

namespace ferrovane::packer {

namespace {

namespace fs = std::filesystem;

void checkParticleFiles(const Layout& layout, const fs::path& folder)
{
    for (const Building& building : layout.landscape.buildings)
        if (!building.smoke.empty() && !fs::exists(folder / "ptcl" / (building.smoke + ".cfg")))
            throw PackError(building.place, fmt::format("there is no ptcl/{}.cfg", building.smoke));
}

/// Closer than the opening view and from one side: the level menu shows it small.
Picture takePicture(const Layout& layout, const Package& package)
{
    constexpr int kSize = 384;
    const Vec3 back = transformVector(makeRotationY(0.5f), layout.view.from - layout.view.at);
    const Vec3 from = layout.view.at + Vec3{back.x * 0.85f, back.y * 0.7f, back.z * 0.85f};
    return photograph(package,
                      cameraFrame({from * kCentimetresPerMetre, layout.view.at * kCentimetresPerMetre}),
                      kSize, kSize);
}

std::string catalogueLines(const Layout& layout)
{
    const Vec2 extent = mapExtent(layout);
    return fmt::format("{0}={1}\n{0}_map_size={2:.0f}x{3:.0f}\n{0}_map_off=0;0\n", layout.name, layout.title,
                       extent.x * kCentimetresPerMetre, extent.y * kCentimetresPerMetre);
}

/// Answers the level's lines of the catalogue.
std::string packLevel(const fs::path& file, const RollingStock& stock, Skies& skies, const DataRoot& root)
{
    const TomlValue source = TomlValue::load(file);
    const Layout layout = readLayout(source);
    checkParticleFiles(layout, file.parent_path());
    const fs::path definitionFile = fs::path(file).replace_extension(".dat");
    const std::string definitionText = readText(definitionFile);
    const TrackDefinition definition = readTrackDefinition(definitionText, definitionFile, layout, stock);
    const Ground ground(layout);
    checkClearances(layout, ground);

    const Level level{layout, definition, ground};
    const Package package = buildLevelPackage(level);
    root.write(layout.name + ".pkg", encodeGlb(package));
    root.writeSigned(layout.name + ".dat", definitionText);
    root.write(layout.name + ".sc", readText(fs::path(file).replace_extension(".sc")));
    skies.paint(layout.name, source, root);
    if (layout.isIntro())
        return {};
    root.writeTexture("ui/" + layout.name, takePicture(layout, package));
    root.writeTexture("ui/level maps/" + layout.name, renderSvg(drawOverviewMap(level), {file}));
    return catalogueLines(layout);
}

/// The game would cut a longer line short without a word.
void packShortLines(const fs::path& file, const DataRoot& root)
{
    constexpr std::size_t kLongestLine = 126;
    const std::string text = readText(file);
    SourcePlace place{file};
    for (const std::string_view line : splitLines(text)) {
        ++place.line;
        if (line.size() > kLongestLine)
            throw PackError(place, fmt::format("the game reads lines of {} bytes at most", kLongestLine));
    }
    root.write(file.filename().string(), text);
}

} // namespace

void packLevels(const fs::path& sources, const DataRoot& root)
{
    const fs::path folder = sources / "levels";
    if (!fs::exists(folder))
        return;
    const RollingStock stock = readRollingStock(sources);
    Skies skies(sources);
    std::string catalogue;
    for (const fs::path& file : listFiles(folder, ".toml"))
        catalogue += packLevel(file, stock, skies, root);
    root.writeUtf16("pkg_infos.dat", catalogue);

    for (const char* script : {"level_def.sc", "demo.dat", "tutorial.dat"})
        packShortLines(folder / script, root);
    for (const fs::path& file : listFiles(folder / "ptcl", ".cfg"))
        root.writeUtf16("ptcl/" + file.filename().string(), readText(file));
}

} // namespace ferrovane::packer
