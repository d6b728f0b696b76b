/*
 * Builds the icons that float in a level, and places them anew at each update. createIcon hangs a
 * node under the given parent, with a mesh that borrows the model's geometry and a material cloned
 * for that icon alone, and files them under the key. updateIcons then works out each transform
 * from the stored matrix, the time and the listener's position. Models are looked up on first use
 * and kept in templates_ until reset.
 */
#include "game/railway/icon_manager.h"

#include "game/core/nodes.h"
#include "game/core/sound_listener.h"
#include "game/railway/scene_parts.h"

namespace ferrovane {
namespace {

constexpr std::string_view kModelNames[] = {
    "ms:ico_0", "ms:ico_1", "ms:ico_2", "ms:ico_3",    "ms:ico_4",    "ms:ico_5",      "ms:ico_6",
    "ms:ico_7", "ms:ico_8", "ms:ico_9", "ms:ico_exit", "ms:ico_bioh", "ms:ico_target",
};

/// Spreads random15's range over a full turn.
constexpr float kPhasePerRandomUnit = 0.00019175345f;
/// Times its scale: nearer than this, an icon would only be in the way.
constexpr float kVanishingDistance = 600;
constexpr float kVanishedScale = 0.0001f;
constexpr float kGrowthPerCm = 6.666667e-05f;
constexpr float kBobAmplitude = 75;
// In radians a second.
constexpr float kBobRate = 5;
constexpr float kSpinRate = 2;
constexpr float kBlinkRate = 6;
constexpr float kBlinkLarge = 1.3f;
constexpr float kBlinkSmall = 0.5f;
/// In the model's units: the height that stays in place while the icon blinks.
constexpr float kBlinkPivot = 192;

void useTrainTexture(Material& material)
{
    // "ico_exit.dds" becomes "ico_exit_train.dds". A material whose texture has no name keeps the
    // one it has.
    ResourceNames& names = hostEngine().resourceNames();
    TextureRecord texture = material.constParam(MaterialSlot::Texture).textureRecord();
    const std::string& name = names.nameOf(texture.id);
    if (name.empty())
        return;
    texture.id = names.idOf(name.substr(0, name.find(".dds")) + "_train.dds");
    material.param(MaterialSlot::Texture).setTextureRecord(texture);
}

Material& createMaterial(const MeshSubset& model, IconType type, Colour32 colour, bool onTrain)
{
    // The model's material is shared, so the colour, texture and fog flag are set on a clone.
    // removeIcon destroys it.
    Material* material = model.sharedMaterial()->clone(ObjectLayer::Level);
    if (!material)
        throw TableFull(ClassId::Material, ObjectLayer::Level);
    if (type == IconType::Exit || type == IconType::Target) {
        if (onTrain)
            useTrainTexture(*material);
        material->param(MaterialSlot::Colour).setColour(colour);
    }
    material->param(MaterialSlot::Fog).setFlag(false);
    return *material;
}

// At scale 0.9 an icon vanishes nearer than 540, unless it blinks. One that grows gains 1 for each
// 15000 of distance: 0.9 becomes 1.9 there.
float scaleAtDistance(const Icon& icon, float distance)
{
    const float scale = icon.style.scale;
    if (!icon.blink && distance < kVanishingDistance * scale)
        return kVanishedScale;
    return icon.style.flags & kIconGrowsWithDistance ? scale + distance * kGrowthPerCm : scale;
}

void updateIcon(const Icon& icon, float now)
{
    const unsigned flags = icon.style.flags;
    const Vec3 position = icon.offsetNode->worldMatrix().translation();
    const float phase = now + icon.phase;
    float scale = scaleAtDistance(icon, length(position - listenerMatrix().translation()));
    // Runs from 0 to 150, so bobbing only ever lifts the icon above its place.
    float bob = flags & kIconBobs ? (std::sin(kBobRate * phase) + 1) * kBobAmplitude : 0;
    if (icon.blink) {
        bob += kBlinkPivot * scale;
        // The blink goes by the time without the icon's phase, so all blinking icons change size
        // together. The two bob lines hold the pivot still: from scale 1 to 1.3, bob changes by
        // 192 - 249.6 = -57.6, and the pivot stays at 249.6 - 57.6 = 192.
        scale *= std::sin(kBlinkRate * now) > 0 ? kBlinkLarge : kBlinkSmall;
        bob -= kBlinkPivot * scale;
    }

    // Starts from the stored matrix each time, so that bob, scale and turn do not pile up from one
    // update to the next.
    Matrix4 matrix = icon.matrix;
    if (flags & kIconBobs)
        matrix.rows[3].y += bob;
    preMultiplyMatrix4(matrix, makeScale(scale));
    if (flags & kIconFacesCamera)
        preMultiplyMatrix4(matrix, cameraYaw(position));
    else if (flags & kIconSpins)
        preMultiplyMatrix4(matrix, makeRotationY(kSpinRate * phase));
    icon.transform->setMatrix(matrix);
}

} // namespace

IconManager& IconManager::instance()
{
    static IconManager manager;
    return manager;
}

void IconManager::createIcon(IconType type, IconKey key, Colour32 colour, SceneNode& parent,
                             const Matrix4& matrix, IconStyle style)
{
    // Done before the model is looked up: the old icon goes even if the new type has no model.
    removeIcon(key);
    const MeshSubset* model = templateOf(type);
    if (!model)
        return;

    const auto [offsetNode, transform] = createTransformChildNode(&parent, ObjectLayer::Level);
    offsetNode.setName("tfm:icon_offset");
    transform.setMatrix(matrix);
    Material& material = createMaterial(*model, type, colour, style.onTrain);

    const auto [meshNode, mesh] = createChildMeshNode(&offsetNode, ObjectLayer::Level);
    meshNode.setName("mesh:icon");
    mesh.reset();
    mesh.setDrawn(visible_);
    makeMarker(mesh, model->geometry(), material);

    icons_[key] = {.matrix = matrix,
                   .type = type,
                   .style = style,
                   .phase = static_cast<float>(random15::rand()) * kPhasePerRandomUnit,
                   .offsetNode = &offsetNode,
                   .transform = &transform,
                   .mesh = &mesh,
                   .material = &material};
}

// The material goes after the node whose mesh uses it. The map entry goes last, since the icon
// pointer leads into it.
void IconManager::removeIcon(IconKey key)
{
    const Icon* icon = find(key);
    if (!icon)
        return;
    deleteNode(*icon->offsetNode);
    destroyObject(icon->material);
    icons_.erase(key);
}

// Swaps geometry and texture in place, so that the icon keeps its node, phase, style and colour.
void IconManager::changeIconType(IconKey key, IconType type)
{
    Icon* icon = find(key);
    if (!icon || icon->type == type)
        return;
    icon->type = type;
    if (const MeshSubset* model = templateOf(type)) {
        icon->mesh->subset(0)->setGeometry(model->geometry());
        icon->material->param(MaterialSlot::Texture)
            .copyFrom(model->sharedMaterial()->constParam(MaterialSlot::Texture));
    }
}

// The pointer stays good while other icons come and go, as the map does not move its elements. It
// ends with its own icon's removal or a reset.
Icon* IconManager::find(IconKey key)
{
    const auto found = icons_.find(key);
    return found != icons_.end() ? &found->second : nullptr;
}

void IconManager::setVisible(bool visible)
{
    visible_ = visible;
    for (const auto& [key, icon] : icons_)
        icon.mesh->setDrawn(visible);
}

void IconManager::updateIcons() const
{
    const auto now = static_cast<float>(host().timer().now());
    for (const auto& [key, icon] : icons_)
        updateIcon(icon, now);
}

const MeshSubset* IconManager::templateOf(IconType type)
{
    // kModelNames must keep the order of IconType. Only a model that was found is remembered; a
    // missing one is looked for again at the next call.
    const auto index = static_cast<std::size_t>(type);
    if (!templates_[index]) {
        Mesh* mesh = meshOfNode(findTrainModel(kModelNames[index]));
        const MeshSubset* subset = mesh ? mesh->subset(0) : nullptr;
        if (subset && subset->sharedMaterial())
            templates_[index] = subset;
    }
    return templates_[index];
}

Matrix4 cameraYaw(Vec3 point)
{
    constexpr float kStraightAboveSq = 2e-5f;
    Vec3 toCamera = listenerMatrix().translation() - point;
    toCamera.y = 0;
    // With the camera straight above or below, no direction is left once y is dropped, and
    // normalising would divide by about zero. +Z stands in for it.
    toCamera = lengthSquared(toCamera) > kStraightAboveSq ? normalizeVec3(toCamera) : Vec3{0, 0, 1};
    return makeBasisMatrix(cross(toCamera, kUp), kUp, toCamera);
}

} // namespace ferrovane
