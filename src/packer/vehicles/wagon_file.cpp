/*
 * Reads a wagon's definition line by line, refuses unknown keys and bad numbers, and turns the
 * rest into the few values that models and layouts depend on. Sound keys are only recognised;
 * their values are not checked.
 */
#include "packer/vehicles/wagon_file.h"

#include "packer/source_files.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>

namespace ferrovane::packer {
namespace {

constexpr std::array kNumberKeys{"d1",       "d2",       "d3",       "fw_speed", "bw_speed",
                                 "fw_accel", "bw_accel", "electric", "biohazard"};
constexpr std::array kSoundKeys{"snd_idle", "snd_speedup", "snd_go", "snd_slowdown", "snd_horn"};

float readNumber(std::string_view text, const SourcePlace& place)
{
    float number = 0;
    const auto [end, fault] = std::from_chars(text.begin(), text.end(), number);
    // from_chars stops at the first character that does not fit, so "12cm" is caught by the end
    // check. It also takes "inf" and "nan", which isfinite refuses.
    if (fault != std::errc{} || end != text.end() || !std::isfinite(number) || number < 0)
        throw PackError(place, fmt::format("'{}' is not a number from 0 up", text));
    return number;
}

} // namespace

// The game passes over what it does not understand, so a slip is caught here or not at all.
WagonFile readWagonFile(const std::filesystem::path& file)
{
    WagonFile wagon;
    // Starting from the defaults, a file without d1 keeps 200. The keys added later are views into
    // the text, which must outlive the lookups below.
    std::map<std::string_view, float> numbers{{"d1", wagon.ahead}, {"d3", wagon.behind}};
    const std::string text = readText(file);
    SourcePlace place{file};
    for (const std::string_view line : splitLines(text)) {
        ++place.line;
        if (line.empty() || line.starts_with('#'))
            continue;
        const std::string_view key = line.substr(0, line.find(' '));
        // Without a blank, find answers npos and the key is the whole line.
        if (key == line)
            throw PackError(place, "expected a key, a blank and a value");
        if (std::ranges::count(kNumberKeys, key) > 0)
            numbers[key] = readNumber(line.substr(key.size() + 1), place);
        else if (std::ranges::count(kSoundKeys, key) == 0)
            throw PackError(place, fmt::format("unknown key '{}'", key));
    }
    wagon.ahead = numbers["d1"];
    wagon.behind = numbers["d3"];
    // A key that the file lacks reads as 0 here, so a motor needs both speeds given and above 0.
    wagon.isMotor = numbers["fw_speed"] != 0 && numbers["bw_speed"] != 0;
    wagon.isElectric = numbers["electric"] == 1;
    wagon.isBiohazard = numbers["biohazard"] == 1;
    return wagon;
}

} // namespace ferrovane::packer
