/*
 * Packs each set of trains found under wagons into a model package, signed wagon files and
 * pictures of its motor vehicles, then checks and signs the substitutions file. The wagon files
 * drive it: their folders name the sets, and each file's stem picks the model and the name under
 * which it goes into the package. The substitutions come last and are checked against the source
 * folders, not against what was packed. A mistake ends the packing with a PackError that carries
 * its place.
 */
#include "packer/vehicles/train_sets.h"

#include "base/text.h"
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
        // The wagon comes before the model, since readVehicle measures the model against the
        // wagon's couplers and asks for anchors only where the wagon needs them.
        const WagonFile wagon = readWagonFile(file);
        const Vehicle vehicle = readVehicle(TomlValue::load(model), wagon);
        addVehicle(package, models, name, vehicle);
        root.writeSigned(fmt::format("wagons/{}/{}.cfg", set, name), readText(file));
        if (wagon.definition.isMotor())
            root.writeTexture(fmt::format("ui/train icons/{}/{}", set, name),
                              renderSvg(drawSideView(vehicle.atRest()), {model}));
    }
    // These go in once for the whole set, after its vehicles, not once for each vehicle.
    addIconModels(package, models);
    addLightVolumes(package, models);
    root.write("trains_" + set + ".pkg", encodeGlb(package));
}

/// Answers the definition's set of trains. The game takes three fields between semicolons, and passes over
/// any other line.
std::string checkDefinition(const fs::path& sources, std::string_view line, const SourcePlace& place)
{
    // For "@us;Fast train;steam coach" the set is "us", without its '@', and both
    // wagons/us/steam.cfg and wagons/us/coach.cfg must exist.
    const std::vector<std::string_view> fields = splitTokens(";", line);
    if (fields.size() != 3)
        throw PackError(place, "expected @wagonset;description;wagons");
    const std::string set(fields[0].substr(1));
    std::istringstream wagons{std::string(fields[2])};
    for (std::string name; wagons >> name;)
        if (const auto file = fmt::format("wagons/{}/{}.cfg", set, name); !fs::exists(sources / file))
            throw PackError(place, "there is no " + file);
    return set;
}

void packSubstitutions(const fs::path& sources, const DataRoot& root)
{
    SourcePlace place{sources / kSubstitutionsFile};
    const std::string text = readText(place.file);
    // The game would let the second of two sections of one name, or of two lines of one set in a section,
    // stand for the first without a word; and it would give a definition after a name without its ']' to
    // the section above.
    std::map<std::string, int, std::less<>> sections;
    // The key is the section together with the set, so one set may stand in several sections but
    // only once in each. The value is the line that gave it first, for the message.
    std::map<std::pair<std::string, std::string>, int> definitions;
    std::string section;
    for (const std::string_view line : splitLines(text)) {
        ++place.line;
        if (line.starts_with('[')) {
            const std::size_t end = line.find(']');
            if (end == std::string_view::npos)
                throw PackError(place, "a section's name ends with ']'");
            // In "[north]" the ']' is at 6, so 5 characters from 1 on give "north".
            section = line.substr(1, end - 1);
            // When the name is known already, emplace changes nothing and answers the earlier
            // entry, whose line the message quotes.
            if (const auto [first, isNew] = sections.emplace(section, place.line); !isNew)
                throw PackError(place,
                                fmt::format("[{}] is given on line {} already", first->first, first->second));
        } else if (line.starts_with('@')) {
            if (section.empty())
                throw PackError(place, "a definition stands for the [name] above it, and this has none");
            const std::string set = checkDefinition(sources, line, place);
            if (const auto [first, isNew] = definitions.emplace(std::pair(section, set), place.line); !isNew)
                throw PackError(place, fmt::format("[{}] gives the set '{}' on line {} already", section, set,
                                                   first->second));
        }
    }
    // The text goes out as it was read, with the lines that the loop passes over.
    root.writeSigned(kSubstitutionsFile, text);
}

} // namespace

void packTrainSets(const fs::path& sources, const DataRoot& root)
{
    std::set<std::string> sets;
    // The folder that holds a wagon file names its set, and the std::set keeps each name once
    // however many wagons it has.
    for (const fs::path& file : listFiles(sources / "wagons", ".cfg"))
        sets.insert(file.parent_path().filename());
    for (const std::string& set : sets)
        packSet(sources, set, root);
    // Without any wagons the substitutions file is not even opened, so sources without trains need
    // none.
    if (!sets.empty())
        packSubstitutions(sources, root);
}

} // namespace ferrovane::packer
