#pragma once

#include "game/core/handles.h"

#include <string_view>

namespace ferrovane {

SceneNode& worldRoot();

/// The first node of that name at or below the root, or in the whole scene; null when there is none.
SceneNode* findNode(std::string_view name, ObjectHandle root = kNullHandle);

/// Destroys the node's subtree with the objects that only it carries.
void deleteNode(const SceneNode& node);

/// A new node that carries an existing object, which it may share with others. Null leaves it detached.
SceneNode& createNodeFor(const RegistryObject& object, SceneNode* parent, ObjectLayer layer);

template <typename T>
struct NodeWith {
    SceneNode& node;
    T& object;
};

/// A new node that carries a new object.
template <typename T>
NodeWith<T> createObjectNode(SceneNode* parent, ObjectLayer layer)
{
    T& object = createObject<T>(layer);
    return {createNodeFor(object, parent, layer), object};
}

inline constexpr auto createMaskNode = createObjectNode<Mask>;
inline constexpr auto createSoundNode = createObjectNode<SoundSource>;
inline constexpr auto createChildMeshNode = createObjectNode<Mesh>;
inline constexpr auto createTransformChildNode = createObjectNode<Transform>;
inline constexpr auto createCameraNode = createObjectNode<Camera>;
inline constexpr auto createLightNode = createObjectNode<Light>;

template <typename T>
NodeWith<T> createDetachedNode(ObjectLayer layer)
{
    return createObjectNode<T>(nullptr, layer);
}

inline constexpr auto createTransformNode = createDetachedNode<Transform>;
inline constexpr auto createMeshNode = createDetachedNode<Mesh>;
inline constexpr auto createUiMaskNode = createDetachedNode<Mask>;

} // namespace ferrovane
