// An element as a window: its frame, title bar, close button and body.

#include "game/ui/button.h"
#include "game/ui/label.h"

namespace ferrovane {
namespace {

/// The gap before the title, as a share of the bar's height.
constexpr float kTitleIndent = 0.25f;

} // namespace

UiElement& createWindow(std::u16string_view title, UiRect rect, UiElement* parent, WindowStyle style,
                        std::string_view preset, bool modal)
{
    auto& window = UiElement::buildElementNodes<UiElement>();
    // Stored before assemble, so that a layout run from there already finds the style.
    window.windowStyle_ = style;
    window.assemble(title, rect, parent, preset);
    // A window made inside an unfocused one does not keep the focus.
    if (parent && !parent->isFocused())
        parent->blur();
    window.modal_ = modal;
    return window;
}

// May run again on the same window: windowSkin_ reuses its quads, and drawTitleBar destroys the
// old label and close button before it makes new ones.
void UiElement::layout()
{
    if (windowStyle_.frame)
        windowSkin_.drawFrame(dataNode(), ownRect(), preset().window.frame);
    if (windowStyle_.titleBar)
        drawTitleBar();
    if (windowStyle_.body)
        drawBody();
}

// drawBody starts from the same inner rectangle and moves down by the same titleHeight, so that
// bar and body meet without overlapping. Change the two together.
UiRect UiElement::titleRect() const
{
    const WindowPreset& look = preset().window;
    UiRect rect = look.frame.inside(ownRect(), windowStyle_.frame);
    rect.height = look.titleHeight;
    return rect;
}

void UiElement::drawTitleBar()
{
    const WindowPreset& look = preset().window;
    const UiRect bar = titleRect();

    destroyChildElement(titleLabel_);
    const UiRect text{bar.x + bar.height * kTitleIndent, bar.y, bar.width - 2 * look.frame.left, bar.height};
    titleLabel_ = &createLabel(title_, text, look.titleFont, 0, this);
    titleLabel_->setTextColour(look.titleColour);
    windowSkin_.drawPart(UiSkin::Part::Bar, dataNode(), bar, look.titleTexture);
    if (!windowStyle_.closeButton)
        return;

    destroyChildElement(closeButton_);
    const auto [width, height] = look.closeButtonSize;
    // The gap is the same above, below and to the right of the button: a bar 24 high and a button
    // 16 by 16 give 4, and the button starts 20 before the bar's right edge.
    const float margin = (bar.height - height) / 2;
    const UiRect button{bar.x + bar.width - margin - width, bar.y + margin, width, height};
    closeButton_ = &createButton(u"Close button", button, this, {.body = true});
    closeButton_->setBodyTexture(look.closeTexture);
}

void UiElement::addBackdrop(UiRect rect, std::string_view texture)
{
    // Not a part of windowSkin_, so changes made through the skin pass it by.
    UiQuad quad;
    quad.setUiMaterial(texture, TextureWrap::Clamp);
    quad.buildUiQuad(dataNode(), rect);
}

void UiElement::drawBody()
{
    const WindowPreset& look = preset().window;
    UiRect rect = look.frame.inside(ownRect(), windowStyle_.frame);
    if (windowStyle_.titleBar) {
        // An inner rectangle at y 4 and 200 high, under a title of 24, becomes y 28 and 176 high.
        rect.y += look.titleHeight;
        rect.height -= look.titleHeight;
    }
    windowSkin_.drawPart(UiSkin::Part::Body, dataNode(), rect, look.bodyTexture,
                         look.bodyTiled ? UiSkin::Fill::Tiled : UiSkin::Fill::Stretched);
}

void UiElement::onEvent(const HostEvent& event)
{
    // Closing hides the window here and does not destroy it.
    if (isClickOn(event, closeButton_))
        setVisible(false);
}

void UiElement::startTitleDrag()
{
    // The last move says nothing of a pointer that has since gone on to another element.
    PointerControl& pointer = hostEngine().pointer();
    // lastMove_ is tested against titleRect, so it has to be in the same coordinates as ownRect.
    if (!windowStyle_.titleBar || pointer.mousePosition() != lastPointer_ ||
        !titleRect().contains({lastMove_.x, lastMove_.y}))
        return;
    dragging_ = true;
    pointer.capture(*this);
}

void UiElement::endTitleDrag()
{
    // Gives back only a capture that startTitleDrag took; without a drag the call does nothing.
    if (std::exchange(dragging_, false))
        hostEngine().pointer().releaseCapture(*this);
}

} // namespace ferrovane
