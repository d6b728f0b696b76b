#pragma once

#include "game/ui/element.h"

namespace ferrovane {

class UiImage;

/// The texture is stretched once over the image, or repeats at its own size when tiled.
UiImage& createImage(std::u16string_view title, UiRect rect, UiElement* parent, std::string_view texture,
                     bool tiled = false, std::string_view preset = {});

class UiImage final : public UiDisplayElement {
public:
    static constexpr ClassId kClassId = ClassId::UiImage;

    const std::string& texture() const { return texture_; }
    void setImageTexture(std::string_view texture);
    /// Such as "icon2".
    void setEffect(std::string_view effect);
    /// Turns the picture about its centre; in radians, from the upright picture.
    void rotateImageUv(float angle) { quad_.rotateUv(angle); }

    Colour32 colour() const { return colour_; }
    /// Multiplies the picture while the image is enabled. Ends a pulse.
    void setColour(Colour32 colour);
    /// Swells from nothing to this colour and back once a second; the image's own colour is kept.
    void pulse(Colour32 colour);

    void setEnabled(bool on) override;

private:
    friend UiImage& createImage(std::u16string_view, UiRect, UiElement*, std::string_view, bool,
                                std::string_view);

    void layout() override;

    std::string texture_;
    bool tiled_ = true;
    Colour32 colour_ = kWhite;
    UiQuad quad_;
};

} // namespace ferrovane
