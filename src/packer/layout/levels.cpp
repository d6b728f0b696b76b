/*
 * Turns the sources' level folder into the game's data files, and works out which levels the
 * game's menu can reach. packLevels reads the rolling stock and the skies once, runs each layout
 * through packLevel and gathers the returned lines into one catalogue, which it writes after the
 * last level. packLevel reads and checks first, then builds the package, which also serves for the
 * menu picture. menuLevels writes nothing: it replays the menu's walk through the names and throws
 * if a layout is left over.
 */
#include "packer/layout/levels.h"

#include "base/text.h"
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

#include <algorithm>
#include <optional>
#include <set>

namespace ferrovane::packer {

namespace {

namespace fs = std::filesystem;

void checkParticleFiles(const Layout& layout, const fs::path& folder)
{
    // An empty name means no smoke. Only the file's presence is checked here; packLevels copies
    // the particle files later, once for all levels.
    for (const Building& building : layout.landscape.buildings)
        if (!building.smoke.empty() && !fs::exists(folder / "ptcl" / (building.smoke + ".cfg")))
            throw PackError(building.place, fmt::format("there is no ptcl/{}.cfg", building.smoke));
}

/// Closer than the opening view and from one side: the level menu shows it small.
Picture takePicture(const Layout& layout, const Package& package)
{
    constexpr int kSize = 384;
    // The offset from the target to the camera is turned by half a radian, about 29 degrees, round
    // the vertical. Then it shrinks to 85 % sideways and 70 % in height: a camera 100 m away and
    // 60 m up moves to 85 m and 42 m.
    const Vec3 back = transformVector(makeRotationY(0.5f), layout.view.from - layout.view.at);
    const Vec3 from = layout.view.at + Vec3{back.x * 0.85f, back.y * 0.7f, back.z * 0.85f};
    return photograph(package,
                      cameraFrame({from * kCentimetresPerMetre, layout.view.at * kCentimetresPerMetre}),
                      kSize, kSize);
}

std::string catalogueLines(const Layout& layout)
{
    // The size is that of the area the map shows, not of the board, and in whole centimetres. A
    // board of 153.6 by 99.4 m has the map's shape already and gives 15360x9940.
    const Vec2 extent = mapExtent(layout);
    return fmt::format("{0}={1}\n{0}_map_size={2:.0f}x{3:.0f}\n{0}_map_off=0;0\n", layout.name, layout.title,
                       extent.x * kCentimetresPerMetre, extent.y * kCentimetresPerMetre);
}

/// One of the two files that lie beside a level's layout, under its name.
fs::path besideLayout(const fs::path& layoutFile, std::string_view extension)
{
    // replace_extension changes the path it is called on, hence the copy.
    fs::path file = fs::path(layoutFile).replace_extension(extension);
    if (!fs::exists(file))
        throw PackError({file}, "is missing: a level has its track definition and its script beside its "
                                "layout, and the script may be empty");
    return file;
}

/// Answers the level's lines of the catalogue.
std::string packLevel(const fs::path& file, const RollingStock& stock, Skies& skies, const DataRoot& root)
{
    const TomlValue source = TomlValue::load(file);
    const Layout layout = readLayout(source);
    checkParticleFiles(layout, file.parent_path());
    const fs::path definitionFile = besideLayout(file, ".dat");
    const fs::path scriptFile = besideLayout(file, ".sc");
    const std::string definitionText = readText(definitionFile);
    const TrackDefinition definition = readTrackDefinition(definitionText, definitionFile, layout, stock);
    const Ground ground(layout);
    checkClearances(layout, ground);

    // Level holds references only, so the layout, the definition and the ground must outlive it.
    // Up to here nothing has been written: a level that fails a check above leaves no output of
    // its own.
    const Level level{layout, definition, ground};
    const Package package = buildLevelPackage(level);
    root.write(layout.name + ".pkg", encodeGlb(package));
    root.writeSigned(layout.name + ".dat", definitionText);
    root.write(layout.name + ".sc", readText(scriptFile));
    skies.paint(layout.name, source, root);
    // The intro has its package, definition, script and sky by now. It gets no menu pictures, and
    // its empty answer adds nothing to the catalogue.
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
    // The length counts bytes, so a letter that takes two bytes in UTF-8 counts twice. A line of
    // 126 passes and one of 127 throws, before any of the file is written.
    for (const std::string_view line : splitLines(text)) {
        ++place.line;
        if (line.size() > kLongestLine)
            throw PackError(place, fmt::format("the game reads lines of {} bytes at most", kLongestLine));
    }
    root.write(file.filename().string(), text);
}

/// The name that the game's menu looks for at that place: training, level001 ... level099, level100 ...
std::string menuName(int index)
{
    return index == 0 ? "training" : fmt::format("level{:03d}", index);
}

/// Where the menu would look for the level, if anywhere.
std::optional<int> menuIndex(std::string_view name)
{
    if (name == "training")
        return 0;
    const std::optional<int> number =
        name.starts_with("level") ? parseStrictInt(name.substr(5)) : std::nullopt;
    // Writing the number back as a name demands the exact spelling: "level7" is refused because 7
    // is written "level007". The test for a positive number refuses "level000", since place 0
    // belongs to training.
    if (!number || *number <= 0 || menuName(*number) != name)
        return std::nullopt;
    return number;
}

/// The layouts in the folder. A name that only differs in case from NAME.toml would be passed over without
/// a word, and its level would be missing from the menu.
std::vector<fs::path> levelLayouts(const fs::path& folder)
{
    for (const fs::path& file : listFiles(folder, ""))
        if (const std::string extension = file.extension().string();
            extension != ".toml" && lowerString(extension) == ".toml")
            throw PackError({file}, "a level's layout is NAME.toml, in small letters");
    return listFiles(folder, ".toml");
}

} // namespace

std::vector<std::string> menuLevels(const fs::path& sources)
{
    // The menu lists the levels up to the first gap, and then those from level100 on, up to the next one.
    constexpr int kFirstBonusLevel = 100;
    std::set<std::string> names;
    // Only layouts directly in levels/ count. Names that the walk below finds are taken out of the
    // set, so what remains is what the menu would miss.
    for (const fs::path& file : levelLayouts(sources / "levels"))
        if (file.parent_path() == sources / "levels" && file.stem() != "intro")
            names.insert(file.stem().string());

    std::vector<std::string> listed;
    // At a gap below 100 the index is set to 99, and the loop's own step makes it 100; the next
    // gap ends the loop. With training, level001, level003 and level100, the walk lists the first
    // two, misses level002, lists level100, stops at level101 and leaves level003 over.
    for (int index = 0;; ++index) {
        if (names.erase(menuName(index)) > 0)
            listed.push_back(menuName(index));
        else if (index < kFirstBonusLevel)
            index = kFirstBonusLevel - 1;
        else
            break;
    }
    if (names.empty())
        return listed;

    const std::string& stray = *names.begin();
    const SourcePlace place{sources / "levels" / (stray + ".toml")};
    const std::optional<int> index = menuIndex(stray);
    if (!index)
        throw PackError(place,
                        "the game's menu finds levels by the names training, level001, level002 and so "
                        "on, and level100 on: it would never show this one");
    // Looks for the gap that hides the stray, from the start of the run it belongs to. For
    // level003 in the example above, training and level001 are listed, so the message names
    // level002.
    int missing = *index < kFirstBonusLevel ? 0 : kFirstBonusLevel;
    while (std::ranges::count(listed, menuName(missing)) > 0)
        ++missing;
    throw PackError(place,
                    fmt::format("the game's menu lists levels up to the first that is missing, and there "
                                "is no {}: it would never show this one",
                                menuName(missing)));
}

void packLevels(const fs::path& sources, const DataRoot& root)
{
    const fs::path folder = sources / "levels";
    // Sources without levels are no error, and then no catalogue is written either.
    if (!fs::exists(folder))
        return;
    const RollingStock stock = readRollingStock(sources);
    Skies skies(sources);
    std::string catalogue;
    for (const fs::path& file : levelLayouts(folder))
        catalogue += packLevel(file, stock, skies, root);
    root.writeUtf16("pkg_infos.dat", catalogue);

    for (const char* script : {"level_def.sc", "demo.dat", "tutorial.dat"})
        packShortLines(folder / script, root);
    for (const fs::path& file : listFiles(folder / "ptcl", ".cfg"))
        root.writeUtf16("ptcl/" + file.filename().string(), readText(file));
}

} // namespace ferrovane::packer
