#pragma once

#include "game/core/module.h"
#include "game/ui/rect.h"
#include "host/mesh.h"
#include "host/ui.h"

#include <string_view>

namespace ferrovane {

/// From UI units to pixels, along each axis.
Vec2 pixelScale();
/// The middle of the UI space, which is the origin of the nodes' space.
Vec2 uiCentre();

Material& makeTextMaterial(std::string_view font);

/// One textured rectangle of a widget. It takes a material first and is then built; its node, with all
/// that it carries, goes with the widget's tree.
class UiQuad {
public:
    static constexpr std::string_view kPlainEffect = "ui_diffuse";

    /// Replaces the material by a new white one.
    void setUiMaterial(std::string_view texture, TextureWrap wrap, std::string_view effect = kPlainEffect);
    /// Replaces it by a ready-made one.
    void setCursorMaterial(std::string_view shader);

    /// Hangs the quad under the parent, or moves its corners when it is there already. The texture named
    /// by `tile` repeats where the rectangle is larger than it; with no name the picture is stretched.
    void buildUiQuad(SceneNode& parent, UiRect rect, std::string_view tile = {}, float z = 0);
    bool isBuilt() const { return mesh_ != nullptr; }

    /// A quad that is not shown still catches the pointer.
    void setShown(bool shown);
    void setTexture(std::string_view texture);
    MaterialParam& colour() { return material_->param(MaterialSlot::Colour); }
    /// Turns a stretched picture about its centre; in radians.
    void rotateUv(float angle);

private:
    void replaceMaterial(Material& material);
    void ensureQuadGeometry(SceneNode& parent);

    Mesh* mesh_ = nullptr;
    GeometryBuffer* geometry_ = nullptr;
    Material* material_ = nullptr;
    TextureWrap wrap_ = TextureWrap::Repeat;
    bool shown_ = true;
};

} // namespace ferrovane
