/*
 * Builds a push button from a preset's look and a style that says which parts to show. layout
 * draws all parts from those two, so setters that change the look end by running it again.
 */
#include "game/ui/button.h"

#include "game/ui/label.h"

namespace ferrovane {

UiButton& createButton(std::u16string_view title, UiRect rect, UiElement* parent, ButtonStyle style,
                       std::string_view preset)
{
    auto& button = UiButton::buildElementNodes<UiButton>();
    // Look and style are filled in before assemble, because layout reads both.
    button.look_ = UiPresetStore::instance().getUiPreset(preset).button;
    button.style_ = style;
    button.assemble(title, rect, parent, preset);
    return button;
}

void UiButton::layout()
{
    const UiRect inner = look_.frame.inside(ownRect(), style_.frame);
    if (style_.frame)
        skin().drawFrame(dataNode(), ownRect(), look_.frame);
    if (style_.caption) {
        // With a body, the caption gives up another left frame's width.
        const float width = style_.body ? inner.width - look_.frame.left : inner.width;
        buildLabel(caption_.empty() ? title() : caption_,
                   {inner.x + look_.titleOffset, inner.y, width, inner.height}, look_.titleHeight,
                   look_.justifyH, look_.justifyV);
    }
    skin().drawPart(UiSkin::Part::Body, dataNode(), inner, look_.bodyTexture).setShown(style_.body);
}

void UiButton::setTitle(std::u16string_view text)
{
    // Kept as well as shown, so that a later layout builds the label with this text and not with
    // the title.
    caption_ = text;
    if (textLabel())
        textLabel()->setText(text);
}

void UiButton::setBodyTexture(std::string_view texture)
{
    look_.bodyTexture = texture;
    layout();
}

void UiButton::setSkin(const UiFrame& frame, std::string_view bodyTexture)
{
    look_.frame = frame;
    look_.justifyH = AlignH::Centre;
    look_.justifyV = AlignV::Middle;
    // Comes last, as its layout applies the frame and alignment set above.
    setBodyTexture(bodyTexture);
}

} // namespace ferrovane
