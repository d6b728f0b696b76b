/*
 * Reads a layout's landscape table into plain structures. Each item reader first limits the keys,
 * so that a misspelt one is reported, and then takes its values within fixed ranges. readAll
 * applies such a reader to a whole list, and readLandscape puts the lists together. An empty table
 * is valid and gives a landscape of defaults.
 */
#include "packer/layout/read_landscape.h"

#include "packer/layout/read_values.h"
#include "packer/model/material.h"

namespace ferrovane::packer {

namespace {

Colour32 colourOr(const TomlValue& table, std::string_view key, std::uint32_t otherwise)
{
    const auto value = table.find(key);
    return value ? value->colour() : rgb(otherwise);
}

// The first pose starts the path and each later one is reached by a join, so the directions given
// in the list shape the curves between the places.
Path readCourse(const TomlValue& list)
{
    const std::vector<TomlValue> poses = list.items();
    if (poses.size() < 2)
        list.fail("a course leads through two places or more");
    Path path(readPose(poses.front()));
    for (std::size_t i = 1; i < poses.size(); ++i)
        path.join(readPose(poses[i]));
    return path;
}

Hill readHill(const TomlValue& item)
{
    item.allowKeys({"at", "radius", "height"});
    return {readPoint(item["at"]), item["radius"].number(5, kFarthest), item["height"].number(0, 80)};
}

River readRiver(const TomlValue& item)
{
    item.allowKeys({"through", "width"});
    return {readCourse(item["through"]), item["width"].number(6, 60)};
}

Road readRoad(const TomlValue& item)
{
    item.allowKeys({"through", "gates"});
    return {readCourse(item["through"]), item.booleanOr("gates", false)};
}

Field readField(const TomlValue& item)
{
    item.allowKeys({"at", "size", "colour"});
    const auto size = item["size"].items(2);
    // The first size runs along the pose's direction and the second across it, which is how the
    // overview map draws it.
    return {readPose(item["at"]),
            {size[0].number(4, 200), size[1].number(4, 200)},
            colourOr(item, "colour", 0xd9bd62)};
}

Wood readWood(const TomlValue& item)
{
    item.allowKeys({"at", "radius", "trees", "firs"});
    return {readPoint(item["at"]), item["radius"].number(0, kFarthest), item["trees"].integer(1, 500),
            item.numberOr("firs", 0.5f, 0, 1)};
}

Building readBuilding(const TomlValue& item)
{
    item.allowKeys({"kind", "at", "colour", "smoke"});
    // The position of the word in this list is cast to the Kind, so the list must keep the order
    // of the enum.
    Building building{
        static_cast<Building::Kind>(item["kind"].choice({"house", "barn", "church", "station", "factory"})),
        item.place(), readPose(item["at"])};
    // Without the key, the colour that Building starts with stays.
    if (const auto colour = item.find("colour"))
        building.colour = colour->colour();
    if (const auto smoke = item.find("smoke")) {
        if (building.kind != Building::Kind::Factory)
            smoke->fail("only a factory's chimney smokes");
        // Only the name is read here. checkParticleFiles later looks for the file of that name.
        building.smoke = readName(*smoke);
    }
    return building;
}

Cloud readCloud(const TomlValue& item)
{
    item.allowKeys({"at", "size"});
    return {readPointInSpace(item["at"]), item["size"].number(5, 200)};
}

template <class Thing>
std::vector<Thing> readAll(const TomlValue& table, std::string_view key, Thing (*readOne)(const TomlValue&))
{
    // A missing key gives an empty list, and the items keep the order of the file. The type of the
    // list follows from the reader that is passed in.
    std::vector<Thing> things;
    for (const TomlValue& item : table.itemsOrNone(key))
        things.push_back(readOne(item));
    return things;
}

} // namespace

Landscape readLandscape(const TomlValue& table)
{
    table.allowKeys({"grass", "leaves", "snow_line", "hills", "rivers", "roads", "fields", "woods",
                     "buildings", "clouds"});
    // The values are matched to Landscape's fields by position, so a new field needs its value at
    // the same place here. Without a snow line of its own, a layout gets kFarthest.
    return {colourOr(table, "grass", 0x8fb56a),        colourOr(table, "leaves", 0x5f9a4c),
            table.numberOr("snow_line", kFarthest),    readAll(table, "hills", readHill),
            readAll(table, "rivers", readRiver),       readAll(table, "roads", readRoad),
            readAll(table, "fields", readField),       readAll(table, "woods", readWood),
            readAll(table, "buildings", readBuilding), readAll(table, "clouds", readCloud)};
}

} // namespace ferrovane::packer
