#include "packer/vehicles/train_sets.h"

#include "packer/model/glb.h"
#include "packer/picture.h"
#include "packer/source_files.h"
#include "packer/vehicles/shared_models.h"
#include "packer/vehicles/side_view.h"
#include "packer/vehicles/vehicle.h"

#include <fmt/core.h>

#include <map>
#include <set>
#include <sstream>

namespace ferrovane::packer {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSubstitutionsFile = "train_subs.cfg";

void packSet(const fs::path& sources, const std::string& set, const DataRoot& root)
{
    Package package;
    const NodeId models = package.add(Package::kRoot, "tr:loko_root");
    for (const fs::path& file : listFiles(sources / "wagons" / set, ".cfg")) {
        const std::string name = file.stem();
        const fs::path model = sources / "vehicles" / set / (name + ".toml");
        const WagonFile wagon = readWagonFile(file);
        const Vehicle vehicle = readVehicle(TomlValue::load(model), wagon);
        addVehicle(package, models, name, vehicle);
        root.writeSigned(fmt::format("wagons/{}/{}.cfg", set, name), readText(file));
        if (wagon.definition.isMotor())
            root.writeTexture(fmt::format("ui/train icons/{}/{}", set, name),
                              renderSvg(drawSideView(vehicle.atRest()), {model}));
    }
    addIconModels(package, models);
    addLightVolumes(package, models);
    root.write("trains_" + set + ".pkg", encodeGlb(package));
}

void checkDefinition(const fs::path& sources, std::string_view line, const SourcePlace& place)
{
    const std::size_t first = line.find(';');
    const std::size_t last = line.rfind(';');
    if (first == last)
        throw PackError(place, "expected @wagonset;description;wagons");
    const std::string_view set = line.substr(1, first - 1);
    std::istringstream wagons{std::string(line.substr(last + 1))};
    for (std::string name; wagons >> name;)
        if (const auto file = fmt::format("wagons/{}/{}.cfg", set, name); !fs::exists(sources / file))
            throw PackError(place, "there is no " + file);
}

void packSubstitutions(const fs::path& sources, const DataRoot& root)
{
    SourcePlace place{sources / kSubstitutionsFile};
    const std::string text = readText(place.file);
    // The game would let the second of two sections of one name stand for the first without a word.
    std::map<std::string_view, int> sections;
    for (const std::string_view line : splitLines(text)) {
        ++place.line;
        if (line.starts_with('@'))
            checkDefinition(sources, line, place);
        const std::size_t end = line.find(']');
        if (!line.starts_with('[') || end == std::string_view::npos)
            continue;
        if (const auto [first, isNew] = sections.emplace(line.substr(1, end - 1), place.line); !isNew)
            throw PackError(place,
                            fmt::format("[{}] is given on line {} already", first->first, first->second));
    }
    root.writeSigned(kSubstitutionsFile, text);
}

} // namespace

void packTrainSets(const fs::path& sources, const DataRoot& root)
{
    std::set<std::string> sets;
    for (const fs::path& file : listFiles(sources / "wagons", ".cfg"))
        sets.insert(file.parent_path().filename());
    for (const std::string& set : sets)
        packSet(sources, set, root);
    if (!sets.empty())
        packSubstitutions(sources, root);
}

} // namespace ferrovane::packer
