/*
 * Draws a tick box with a clickable caption. The state lives in ticked_, and setChecked shows it
 * by switching the skin to the matching set of textures.
 */
#include "game/ui/checkbox.h"

namespace ferrovane {
namespace {

/// Where the caption starts, in widths of the box.
constexpr float kCaptionIndent = 1.25f;

} // namespace

UiCheckbox& createCheckbox(std::u16string_view title, UiRect rect, UiElement* parent, std::string_view preset)
{
    auto& checkbox = UiCheckbox::buildElementNodes<UiCheckbox>();
    checkbox.assemble(title, rect, parent, preset);
    return checkbox;
}

void UiCheckbox::layout()
{
    // The height serves as the side of the square box.
    const auto [width, side] = getSize();
    const std::string& texture = preset().checkbox.texture;
    const auto draw = [&](UiSkin::Part part, UiRect rect) -> UiQuad& {
        return skin().drawPart(part, dataNode(), rect, texture, UiSkin::Fill::Stretched);
    };
    // The body is there to make the caption clickable.
    draw(UiSkin::Part::Body, {side, 0, width - side, side}).setShown(false);
    draw(UiSkin::Part::Box, {0, 0, side, side});

    // For a box 32 high the caption starts at 40, which leaves a gap of 8.
    const float indent = kCaptionIndent * side;
    buildLabel(title(), {indent, 0, width - indent, side}, 0, AlignH::Left, AlignV::Middle);
    // Gives the freshly drawn parts the textures of the current state, so a new layout keeps the
    // tick.
    setChecked(ticked_);
}

void UiCheckbox::setChecked(bool on)
{
    ticked_ = on;
    skin().rename(std::string(preset().checkbox.texture).append(on ? kTickedSuffix : kPlainSuffix));
    show(restingLook());
}

} // namespace ferrovane
