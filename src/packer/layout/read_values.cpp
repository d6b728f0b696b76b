/*
 * Turns short number lists and names from a layout into points, poses and checked strings, with
 * one shared limit of kFarthest either way for coordinates.
 */
#include "packer/layout/read_values.h"

#include "packer/layout/layout.h"

namespace ferrovane::packer {

namespace {

float readCoordinate(const TomlValue& value)
{
    return value.number(-kFarthest, kFarthest);
}

} // namespace

Vec3 readPoint(const TomlValue& value)
{
    const auto items = value.items(2);
    return {readCoordinate(items[0]), 0, readCoordinate(items[1])};
}

Vec3 readPointInSpace(const TomlValue& value)
{
    const auto items = value.items(3);
    return {readCoordinate(items[0]), readCoordinate(items[1]), readCoordinate(items[2])};
}

Pose readPose(const TomlValue& value)
{
    const auto items = value.items(3);
    // A pose given only a position faces east, heading 0, so turning it by the third number gives
    // the heading.
    const Pose eastwards{{readCoordinate(items[0]), kRailHeight, readCoordinate(items[1])}};
    return eastwards.turned(items[2].number(-360, 360));
}

std::string readName(const TomlValue& value)
{
    constexpr std::size_t kLongestName = 20;
    std::string name = value.text();
    // An empty name would pass the character test, so it needs its own.
    if (name.empty() || name.size() > kLongestName ||
        name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") != std::string::npos)
        value.fail("a name is 1 to 20 small letters, digits and hyphens");
    return name;
}

} // namespace ferrovane::packer
