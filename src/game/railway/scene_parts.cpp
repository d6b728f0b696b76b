/*
 * Small helpers that hand out nodes of the scene and put meshes, sounds and lamps into a known
 * starting state. They keep nothing between calls; the pointers they return lead to objects that
 * live in the scene.
 */
#include "game/railway/scene_parts.h"

#include "game/core/level_roots.h"
#include "game/core/nodes.h"

namespace ferrovane {

std::vector<SceneNode*> childrenOf(const SceneNode& node)
{
    // The pointers are copied out, so adding or removing children later does not change a list
    // already taken.
    std::vector<SceneNode*> children(node.childCount());
    for (int i = 0; i < node.childCount(); ++i)
        children[i] = node.child(i);
    return children;
}

SceneNode* findTrainModel(std::string_view name)
{
    const ObjectHandle root = LevelRoots::instance().lokoRoot;
    return root.isNull() ? nullptr : findNode(name, root);
}

void makeMarker(Mesh& mesh, GeometryBuffer* geometry, Material& material)
{
    MeshSubset& subset = *mesh.makeSubsets();
    subset.setGeometry(geometry);
    subset.setMaterial(&material);
    subset.setOption(SubsetOption::Marker);
    mesh.setState(MeshState::Intangible);
}

SoundSource& createSound(SceneNode& parent, ObjectLayer layer, std::string_view nodeName,
                         std::string_view group)
{
    const auto [node, sound] = createSoundNode(&parent, layer);
    node.setName(nodeName);
    sound.setGroup(group);
    sound.prepare();
    return sound;
}

void restartSound(SoundSource& sound, std::string_view file, bool loop)
{
    // The old playback ends before the file changes, and play comes last so that it takes the new
    // file.
    sound.stop();
    sound.setFile(file);
    sound.play(loop);
}

void makeLamp(Light* lamp, Colour32 colour)
{
    if (lamp) {
        lamp->setColour(colour);
        lamp->setFlag(false);
    }
}

Light* adoptLamp(const SceneNode& anchor, Colour32 colour)
{
    Light* lamp = lightOfNode(anchor.child(0));
    // makeLamp passes over null, so the light needs no check before this call.
    makeLamp(lamp, colour);
    return lamp;
}

} // namespace ferrovane
