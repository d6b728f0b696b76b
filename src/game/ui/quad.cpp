/*
 * Makes the materials and the four-cornered meshes that UI widgets are drawn with. A quad needs
 * its material first, because the mesh takes it over when it is created by the first build. Later
 * builds only rewrite the corners in the same buffer, and a later material is handed to the
 * existing mesh. Positions come in as UI units with y downwards and are stored about the middle of
 * the UI with y upwards.
 */
#include "game/ui/quad.h"

#include "game/core/nodes.h"

#include <algorithm>

namespace ferrovane {
namespace {

constexpr int kTriangleCount = 2;
/// Top left, bottom left, bottom right, top right, as shares of the width and the height.
constexpr std::array<Vec2, 4> kCorners{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
// Two triangles that share the diagonal from top left to bottom right and wind the same way.
constexpr std::array<std::uint16_t, 6> kIndices{0, 2, 1, 0, 3, 2};

/// With its picture or font first, then what every UI material has.
Material& makeUiMaterial(std::string_view effect, MaterialSlot slot, std::string_view texture,
                         TextureKind kind, TextureWrap wrap)
{
    auto& material = createObject<Material>(ObjectLayer::Ui);
    material.setEffect(effect);
    material.param(slot).setTexture(texture, kind, wrap);
    material.param(MaterialSlot::Colour).setColour(kWhite);
    material.param(MaterialSlot::Culling).setValue(0);
    material.param(MaterialSlot::Pass).setValue(RenderPass::Blended);
    material.param(MaterialSlot::AlphaTest).setFlag(true);
    material.param(MaterialSlot::ScreenSpace).setFlag(true);
    material.param(MaterialSlot::Lighting).setFlag(false);
    material.param(MaterialSlot::DepthTest).setFlag(false);
    material.param(MaterialSlot::Blending).setValue(BlendMode::Alpha);
    return material;
}

/// How often the texture fits along each side; a small rectangle still shows all of it.
Vec2 repeatCounts(Vec2 size, std::string_view tile)
{
    if (tile.empty())
        return {1, 1};
    // Starting from 1 keeps the divisions below defined if the host leaves a size unset.
    unsigned width = 1;
    unsigned height = 1;
    host().graphics().textureSize(tile, width, height);
    // An area of 100 by 20 with a texture of 64 by 64 gives 1.5625 and 1; the second would be
    // 0.3125 without the lower limit.
    return {std::max(1.0f, size.x / static_cast<float>(width)),
            std::max(1.0f, size.y / static_cast<float>(height))};
}

} // namespace

Vec2 pixelScale()
{
    const TextRenderer& text = hostEngine().text();
    return {text.pixelScaleX(), text.pixelScaleY()};
}

Vec2 uiCentre()
{
    const PointerControl& pointer = hostEngine().pointer();
    return {pointer.uiWidth() / 2, pointer.uiHeight() / 2};
}

Material& makeTextMaterial(std::string_view font)
{
    return makeUiMaterial("text", MaterialSlot::Font, font, TextureKind::Font, TextureWrap::Clamp);
}

void UiQuad::setUiMaterial(std::string_view texture, TextureWrap wrap, std::string_view effect)
{
    // Kept for setTexture(), which changes the picture without being told a wrap mode.
    wrap_ = wrap;
    replaceMaterial(makeUiMaterial(effect, MaterialSlot::Texture, texture, TextureKind::Picture, wrap));
}

void UiQuad::setCursorMaterial(std::string_view shader)
{
    replaceMaterial(createObject<Material>(ObjectLayer::Ui));
    material_->setShader(shader);
    material_->refresh();
}

void UiQuad::replaceMaterial(Material& material)
{
    destroyObject(material_);
    material_ = &material;
    // Before the first build there is no subset to update; ensureQuadGeometry() passes the
    // material on then.
    if (isBuilt())
        mesh_->subset(0)->setMaterial(material_);
}

void UiQuad::ensureQuadGeometry(SceneNode& parent)
{
    // The parent matters on the first call only. A quad that is already built stays under its
    // first node.
    if (isBuilt())
        return;

    geometry_ = &createObject<GeometryBuffer>(ObjectLayer::Ui);
    if (geometry_->create(GeometryFormat::IndexedTriangles, kTexturedChannels, kCorners.size(),
                          kTriangleCount) >= 0)
        geometry_->setFlag(false);

    const auto [node, mesh] = createChildMeshNode(&parent, ObjectLayer::Ui);
    node.setName("UI_MESH");
    mesh_ = &mesh;
    mesh.reset();
    MeshSubset* subset = mesh.makeSubsets();
    subset->setGeometry(geometry_);
    subset->setMaterial(material_);
    // Applies a setShown() that was made before the mesh existed.
    mesh.setDrawn(shown_);
    mesh.setState(MeshState::Intangible);
}

void UiQuad::buildUiQuad(SceneNode& parent, UiRect rect, std::string_view tile, float z)
{
    ensureQuadGeometry(parent);

    // Whole units, then half a pixel up and to the left: the host puts a pixel's centre on its corner.
    const Vec2 scale = pixelScale();
    // At 2 pixels per unit, an x of 10.7 becomes 10 and then 9.75, since half a pixel is a quarter
    // of a unit.
    const Vec2 corner{std::trunc(rect.x) - 0.5f / scale.x, std::trunc(rect.y) - 0.5f / scale.y};
    const Vec2 size{std::trunc(rect.width), std::trunc(rect.height)};
    const Vec2 centre = uiCentre();
    const Vec2 repeats = repeatCounts(size, tile);

    if (Vec4* positions = geometry_->lockPositions())
        std::ranges::transform(kCorners, positions, [&](Vec2 share) {
            // Apart from the half pixel, the UI's top left corner lands on (-400, 300) when the UI
            // is 800 by 600.
            return asPoint(
                {corner.x + share.x * size.x - centre.x, centre.y - corner.y - share.y * size.y, z});
        });
    if (Vec2* texCoords = geometry_->lockTexCoords())
        std::ranges::transform(kCorners, texCoords, [&](Vec2 share) {
            // Counts above 1 run past the texture's edge, which repeats it under a repeating wrap
            // mode. Writing these afresh also discards a turn made by rotateUv().
            return Vec2{share.x * repeats.x, share.y * repeats.y};
        });
    if (std::uint16_t* indices = geometry_->lockIndices())
        std::ranges::copy(kIndices, indices);
    geometry_->setBounds(nullptr);
}

void UiQuad::setShown(bool shown)
{
    shown_ = shown;
    if (isBuilt())
        mesh_->setDrawn(shown);
}

void UiQuad::setTexture(std::string_view texture)
{
    material_->param(MaterialSlot::Texture).setTexture(texture, TextureKind::Picture, wrap_);
}

void UiQuad::rotateUv(float angle)
{
    // Before the build the call has no effect, and the angle is not remembered.
    Vec2* texCoords = isBuilt() ? geometry_->lockTexCoords() : nullptr;
    if (!texCoords)
        return;

    const Matrix4 rotation = makeRotationZ(angle);
    // Each turn starts from the upright corners, so successive angles replace one another and do
    // not add up. Repeat counts are not applied here. The shift by a half puts the picture's
    // centre on the origin for the rotation.
    std::ranges::transform(kCorners, texCoords, [&](Vec2 share) {
        const Vec3 turned = transformPoint(rotation, {share.x - 0.5f, share.y - 0.5f, 0});
        return Vec2{turned.x + 0.5f, turned.y + 0.5f};
    });
    geometry_->setBounds(nullptr);
}

} // namespace ferrovane
