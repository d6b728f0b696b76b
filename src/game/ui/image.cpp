#include "game/ui/image.h"

namespace ferrovane {
namespace {

constexpr std::array<float, 4> kPulseShape{0.5f, 0.5f, 1, 1};

} // namespace

UiImage& createImage(std::u16string_view title, UiRect rect, UiElement* parent, std::string_view texture,
                     bool tiled, std::string_view preset)
{
    auto& image = UiImage::buildElementNodes<UiImage>();
    image.texture_ = texture;
    image.tiled_ = tiled;
    image.setEffect(UiQuad::kPlainEffect);
    image.assemble(title, rect, parent, preset);
    return image;
}

void UiImage::layout()
{
    quad_.buildUiQuad(dataNode(), ownRect(), tiled_ ? texture_ : std::string_view());
}

void UiImage::setImageTexture(std::string_view texture)
{
    texture_ = texture;
    quad_.setTexture(texture_);
}

void UiImage::setEffect(std::string_view effect)
{
    quad_.setUiMaterial(texture_, tiled_ ? TextureWrap::Repeat : TextureWrap::Clamp, effect);
}

void UiImage::setColour(Colour32 colour)
{
    colour_ = colour;
    if (isEnabled())
        quad_.colour().setColour(colour);
}

void UiImage::pulse(Colour32 colour)
{
    quad_.colour().animateColour(colour, ColourAnimation::Pulse, kPulseShape);
}

void UiImage::setEnabled(bool on)
{
    quad_.colour().setColour(on ? colour_ : preset().staticDisableColour);
    UiElement::setEnabled(on);
}

} // namespace ferrovane
