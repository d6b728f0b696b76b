#include "packer/vehicles/wagon_file.h"

#include "packer/source_files.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ferrovane::packer {
namespace {

const WagonNumberKey* numberKey(std::string_view key)
{
    const auto* found = std::ranges::find(kWagonNumberKeys, key, &WagonNumberKey::key);
    return found == std::end(kWagonNumberKeys) ? nullptr : found;
}

// The game would stop at the first letter, and pass over a number outside its range.
float readNumber(const WagonNumberKey& number, std::string_view text, const SourcePlace& place)
{
    float value = 0;
    const auto [end, fault] = std::from_chars(text.begin(), text.end(), value);
    if (fault != std::errc{} || end != text.end() || !std::isfinite(value) || value < number.lowest ||
        value > number.highest)
        throw PackError(place, fmt::format("'{}' is a number from {} to {}, not '{}'", number.key,
                                           number.lowest, number.highest, text));
    return value;
}

// The game takes anything but 1 for "no", so a 2 or a 0.5 would pass for it without a word.
bool readFlag(std::string_view key, std::string_view text, const SourcePlace& place)
{
    if (text != "0" && text != "1")
        throw PackError(place, fmt::format("'{}' is 1 or 0, not '{}'", key, text));
    return text == "1";
}

void readLine(std::string_view line, WagonFile& wagon, const SourcePlace& place)
{
    const std::string_view key = line.substr(0, line.find(' '));
    if (key == line)
        throw PackError(place, "expected a key, a blank and a value");
    const std::string_view value = line.substr(key.size() + 1);
    WagonDef& definition = wagon.definition;
    if (const WagonNumberKey* number = numberKey(key))
        definition.*number->field = readNumber(*number, value, place);
    else if (const auto* flag = std::ranges::find(kWagonFlagKeys, key, &WagonFlagKey::key);
             flag != std::end(kWagonFlagKeys))
        definition.*flag->field = readFlag(key, value, place);
    else if (const auto* sound = std::ranges::find(kWagonSoundKeys, key, &WagonSoundKey::key);
             sound != std::end(kWagonSoundKeys))
        definition.*sound->field = value;
    else
        throw PackError(place, fmt::format("unknown key '{}'", key));
    // As in the game, the last line of a key is the one that counts.
    wagon.lines[std::string(key)] = place.line;
}

/// Of two keys that have to agree, the place of the first that the file gives.
SourcePlace placeOfEither(const WagonFile& wagon, std::string_view first, std::string_view second)
{
    return wagon.lines.contains(first) ? wagon.placeOf(first) : wagon.placeOf(second);
}

// One speed without the other makes a wagon that the game runs as one without a motor.
void checkSpeeds(const WagonFile& wagon)
{
    const WagonDef& definition = wagon.definition;
    if ((definition.fwSpeed == 0) == (definition.bwSpeed == 0))
        return;
    const std::string_view slow = definition.fwSpeed == 0 ? "fw_speed" : "bw_speed";
    const std::string_view fast = definition.fwSpeed == 0 ? "bw_speed" : "fw_speed";
    throw PackError(placeOfEither(wagon, slow, fast),
                    fmt::format("this gives {} and {}: a locomotive has both speeds above 0, and a wagon "
                                "without a motor neither",
                                wagon.given("fw_speed"), wagon.given("bw_speed")));
}

// The game sets a wagon between its bogies, and keeps the room behind the train from the rear bogie to the
// rear coupler.
void checkBogies(const WagonFile& wagon)
{
    if (wagon.definition.d2 <= wagon.definition.d3)
        return;
    throw PackError(placeOfEither(wagon, "d3", "d2"),
                    fmt::format("this gives {} and {}, so the rear bogie would lie behind the rear coupler: "
                                "from the front bogie, 'd2' reaches the rear bogie and 'd3' the rear coupler",
                                wagon.given("d2"), wagon.given("d3")));
}

} // namespace

SourcePlace WagonFile::placeOf(std::string_view key) const
{
    const auto found = lines.find(key);
    return {file, found == lines.end() ? 0 : found->second};
}

std::string WagonFile::given(std::string_view key) const
{
    const WagonNumberKey* number = numberKey(key);
    const float value = number ? definition.*number->field : 0;
    if (const auto found = lines.find(key); found != lines.end())
        return fmt::format("'{}' {} on line {}", key, value, found->second);
    return fmt::format("no '{}' (so {})", key, value);
}

WagonFile readWagonFile(const std::filesystem::path& file)
{
    WagonFile wagon{file};
    const std::string text = readText(file);
    SourcePlace place{file};
    for (const std::string_view line : splitLines(text)) {
        ++place.line;
        if (!line.empty() && !line.starts_with('#'))
            readLine(line, wagon, place);
    }
    checkSpeeds(wagon);
    checkBogies(wagon);
    return wagon;
}

} // namespace ferrovane::packer
