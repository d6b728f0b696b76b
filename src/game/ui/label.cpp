/*
 * Shows a string as a mesh of glyphs under the element's data node. The text record holds
 * everything the host's text renderer needs, and a change to string, size, alignment or box is
 * written there before the mesh is rebuilt. A change of colour reaches only the material. The
 * record also remembers the display state it was built for, which is how an update notices stale
 * glyphs.
 */
#include "game/ui/label.h"

namespace ferrovane {

UiLabel& createLabel(std::u16string_view text, UiRect rect, std::string_view font, float fontSize,
                     UiElement* parent, std::string_view preset)
{
    auto& label = UiLabel::buildElementNodes<UiLabel>();
    label.textRecord_ = {.text = std::u16string(text),
                         .font = std::string(font),
                         .fontSize = fontSize > 0 ? fontSize : rect.height,
                         .alignV = AlignV::Top,
                         .wraps = true};
    // The mesh must be set before any layout, because rebuild() dereferences it.
    const auto [node, mesh] = createChildMeshNode(&label.dataNode(), ObjectLayer::Ui);
    node.setName("TEXT_MESH");
    label.mesh_ = &mesh;
    label.material_ = &makeTextMaterial(font);
    label.assemble({}, rect, parent, preset);
    return label;
}

void UiLabel::layout()
{
    textRecord_.boxWidth = getSize().x;
    textRecord_.boxHeight = getSize().y;
    rebuild();
    setPosition(getPosition());
}

// Text is built about the bottom left corner of its box, where a quad is built about the UI's centre.
Vec2 UiLabel::meshOrigin() const
{
    const Vec2 centre = uiCentre();
    // With a UI space of 800 by 600 and a box 20 high this gives (-400, -280).
    return {-centre.x, textRecord_.boxHeight - centre.y};
}

void UiLabel::rebuild()
{
    textRecord_.builtFor = host().display().state();
    hostEngine().text().buildText(textRecord_, *mesh_, material_);
}

void UiLabel::setText(std::u16string_view text)
{
    if (text == textRecord_.text)
        return;
    textRecord_.text = text;
    rebuild();
}

void UiLabel::setFontSize(float size)
{
    textRecord_.fontSize = size;
    rebuild();
}

void UiLabel::setAlignment(AlignH horizontal, AlignV vertical)
{
    textRecord_.alignH = horizontal;
    textRecord_.alignV = vertical;
    rebuild();
}

void UiLabel::setTextColour(Colour32 colour)
{
    textRecord_.colour = colour;
    tint(colour);
}

void UiLabel::setEnabled(bool on)
{
    // The disabled colour goes to the material alone. The record keeps the label's own colour,
    // which returns when the label is enabled again.
    tint(on ? textRecord_.colour : preset().staticDisableColour);
    UiElement::setEnabled(on);
}

void UiLabel::tint(Colour32 colour)
{
    material_->param(MaterialSlot::Colour).setColour(colour);
}

void UiLabel::handleUpdate()
{
    if (textRecord_.builtFor == host().display().state())
        return;
    rebuild();
    // Glyphs are sharp only on whole pixels, and every position up the tree was rounded for the old ones.
    for (UiElement* element = this; element; element = element->parentElement())
        element->setPosition(element->getPosition());
}

} // namespace ferrovane
