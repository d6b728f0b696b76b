/*
 * Reads wagon definitions from text files and keeps them by name. get answers from the map when it
 * can; otherwise it checks and opens the file and feeds it line by line to readLine, which looks
 * up the key in the number, flag and sound tables.
 */
#include "game/railway/trains/wagon_def.h"

#include "base/format.h"
#include "base/text.h"
#include "game/railway/definition_file.h"
#include "game/railway/level/level_rules.h"

namespace ferrovane {
namespace {

constexpr std::size_t kLineBufferSize = 256;

void readNumber(const WagonNumberKey& number, std::string_view text, WagonDef& definition,
                const DefinitionFile& file)
{
    const float value = parseLeadingFloat(text);
    // Both limits are allowed. A value outside them is reported and leaves the field as it was.
    if (value >= number.lowest && value <= number.highest)
        definition.*number.field = value;
    else
        file.reportSkipped(std::string(number.key) +
                           formatString(" must be from %g to %g", number.lowest, number.highest));
}

void readLine(std::string_view line, WagonDef& definition, const DefinitionFile& file)
{
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos)
        return file.reportSkipped("it needs a key, a space and a value");
    const std::string_view key = line.substr(0, space);
    // Only the first space separates: "a b c" gives the key "a" and the value "b c".
    const std::string_view value = line.substr(space + 1);

    for (const WagonNumberKey& number : kWagonNumberKeys)
        if (number.key == key)
            readNumber(number, value, definition, file);
    // Only 1 sets a flag; another number, such as 2, clears it.
    for (const auto& [name, field] : kWagonFlagKeys)
        if (name == key)
            definition.*field = parseLeadingInt(value) == 1;
    for (const auto& [name, field] : kWagonSoundKeys)
        if (name == key)
            definition.*field = value;
}

} // namespace

WagonDefRegistry& WagonDefRegistry::instance()
{
    static WagonDefRegistry registry;
    return registry;
}

const WagonDef* WagonDefRegistry::get(std::string_view name)
{
    if (const auto known = definitions_.find(name); known != definitions_.end())
        return &known->second;

    const std::string path = "wagons/" + LevelRules::instance().wagonset + "/" + std::string(name) + ".cfg";
    if (!verifyDefinitionFile(path))
        return nullptr;
    DefinitionFile file(path, kLineBufferSize);
    if (!file)
        return nullptr;

    // The entry is made only once the file is open, so a failed call leaves nothing behind to be
    // found later. A map never moves its elements, so pointers already handed out survive new
    // entries.
    WagonDef& definition = definitions_[std::string(name)];
    while (const auto line = file.nextLine())
        readLine(*line, definition, file);
    return &definition;
}

} // namespace ferrovane
