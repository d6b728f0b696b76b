/*
 * Builds a level's package by handing one scene through the add functions in turn and moving the
 * package out at the end. LevelScene takes metres and scales on the way in: transforms their
 * translation, meshes their points, while lamps go through addTransform.
 */
#include "packer/layout/level_scene.h"

#include "packer/layout/scene_parts.h"

namespace ferrovane::packer {

NodeId LevelScene::addTransform(NodeId parent, std::string name, Matrix4 placement)
{
    // Only the translation is scaled: 2.5 m to the east becomes x = 250, and the rotation stays as
    // it was.
    placement.setTranslation(placement.translation() * kCentimetresPerMetre);
    return package_.add(parent, std::move(name), placement);
}

void LevelScene::addMesh(NodeId parent, std::string name, const MeshBuilder& mesh, MeshFlags flags)
{
    if (mesh.isEmpty())
        return;
    MeshBuilder scaled;
    scaled.append(mesh, makeScale(kCentimetresPerMetre));
    package_.add(parent, std::move(name), scaled, flags);
}

void LevelScene::addLamp(NodeId parent, std::string anchor, Vec3 position, Colour32 colour, float intensity)
{
    package_.add(addTransform(parent, std::move(anchor), makeTranslation(position)), "light:lamp",
                 Light{.colour = colour, .intensity = intensity, .on = false});
}

Matrix4 cameraFrame(const View& view)
{
    return frameAlong(view.at - view.from, view.from);
}

Package buildLevelPackage(const Level& level)
{
    LevelScene scene;
    addSurroundings(scene, level);
    addBaseboard(scene, level);
    addTrack(scene, level.layout);
    addStructures(scene, level);
    addSignals(scene, level.layout);
    addStations(scene, level);
    addRoads(scene, level.layout);
    addBuildings(scene, level.layout);
    addWoods(scene, level);
    for (const Cloud& cloud : level.layout.landscape.clouds)
        addCloud(scene, cloud);
    // package() returns a reference, so without the move the whole package would be copied.
    return std::move(scene.package());
}

} // namespace ferrovane::packer
