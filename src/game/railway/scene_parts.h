#pragma once

#include "host/mesh.h"
#include "host/scene.h"

#include <string_view>
#include <vector>

// Small things that signals, crossings, wagons and icons all do with the scene.

namespace ferrovane {

std::vector<SceneNode*> childrenOf(const SceneNode& node);

/// A node of the train package; null when there is none, or no package.
SceneNode* findTrainModel(std::string_view name);

/// Fills an empty mesh as a marker: it casts no shadow, and neither the mouse nor the camera meets it.
void makeMarker(Mesh& mesh, GeometryBuffer* geometry, Material& material);

/// A sound source on a new node below the parent, ready to play.
SoundSource& createSound(SceneNode& parent, ObjectLayer layer, std::string_view nodeName,
                         std::string_view group);

/// Plays the file from its beginning, in place of whatever was playing.
void restartSound(SoundSource& sound, std::string_view file, bool loop);

/// Gives a lamp its colour, with no shadows. Passes over one that the scene lacks.
void makeLamp(Light* lamp, Colour32 colour);
/// The light that the anchor's first child carries, made a lamp of that colour; null when there is none.
Light* adoptLamp(const SceneNode& anchor, Colour32 colour);

/// Passes over a lamp that the scene lacks.
inline void switchLamp(Light* lamp, bool on)
{
    if (lamp)
        lamp->setOn(on);
}

} // namespace ferrovane
