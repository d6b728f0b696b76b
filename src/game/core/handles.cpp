/*
 * Builds the message of the exception that is thrown when the engine has no room for a new object.
 * The class and the layer are turned into words and joined into one sentence, which the base class
 * keeps.
 */
#include "game/core/handles.h"

#include <utility>

namespace ferrovane {
namespace {

// Plural names, chosen to fit after "table of". A class that is not listed still gets a message,
// with "objects" in its place. The search goes through the list one by one.
constexpr std::pair<ClassId, std::string_view> kTableNames[] = {
    {ClassId::Material, "materials"},
    {ClassId::Transform, "transforms"},
    {ClassId::Mesh, "meshes"},
    {ClassId::SceneNode, "scene nodes"},
    {ClassId::Mask, "masks"},
    {ClassId::SoundSource, "sound sources"},
    {ClassId::Light, "lights"},
    {ClassId::Animation, "animations"},
    {ClassId::Camera, "cameras"},
    {ClassId::GeometryBuffer, "geometry buffers"},
    {ClassId::Wagon, "wagons"},
    {ClassId::Train, "trains"},
    {ClassId::RailSegment, "track segments"},
    {ClassId::Junction, "junctions"},
    {ClassId::Switch, "switches"},
    {ClassId::Semaphore, "semaphores"},
    {ClassId::Target, "targets"},
    {ClassId::Crossing, "level crossings"},
    {ClassId::UiElement, "UI windows"},
    {ClassId::UiLabel, "labels"},
    {ClassId::UiButton, "buttons"},
    {ClassId::UiScrollbar, "scrollbars"},
    {ClassId::UiImage, "images"},
    {ClassId::UiCheckbox, "checkboxes"},
    {ClassId::UiProgressBar, "progress bars"},
    {ClassId::UiEditBox, "edit boxes"},
    {ClassId::SmokeEmitter, "smoke emitters"},
    {ClassId::GravityDragAffector, "gravity affectors"},
    {ClassId::WeatherEmitter, "weather emitters"},
    {ClassId::ResizeAffector, "resize affectors"},
    {ClassId::CloudEmitter, "clouds"},
    {ClassId::RotationAffector, "rotation affectors"},
    {ClassId::WindAffector, "wind affectors"},
};

std::string_view tableName(ClassId id)
{
    for (const auto& [classId, name] : kTableNames)
        if (classId == id)
            return name;
    return "objects";
}

std::string_view layerName(ObjectLayer layer)
{
    switch (layer) {
    case ObjectLayer::Ui:
        return "UI";
    case ObjectLayer::Level:
        return "level";
    // Any layer other than the two above is called common.
    default:
        return "common";
    }
}

std::string describeFullTable(ClassId id, ObjectLayer layer)
{
    // For trains in the level layer this reads "the engine's table of trains in the level layer is
    // full".
    return "the engine's table of " + std::string(tableName(id)) + " in the " +
           std::string(layerName(layer)) + " layer is full";
}

} // namespace

// Only the finished text is kept; the class and the layer cannot be asked for afterwards.
TableFull::TableFull(ClassId id, ObjectLayer layer) : std::runtime_error(describeFullTable(id, layer)) {}

} // namespace ferrovane
