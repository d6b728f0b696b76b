/*
 * Draws a progress bar whose filled part is a tiled quad, with an optional frame, body and
 * percentage text. A layout draws the fixed parts and then passes the stored value through
 * setProgress(), which sizes the bar and writes the text.
 */
#include "game/ui/progress_bar.h"

#include "base/format.h"
#include "game/ui/label.h"

namespace ferrovane {
namespace {

/// In front of the body, behind the text.
constexpr float kBarDepth = -0.1f;

} // namespace

UiProgressBar& createProgressBar(std::u16string_view title, UiRect rect, UiElement* parent,
                                 ProgressBarStyle style, std::string_view preset)
{
    auto& bar = UiProgressBar::buildElementNodes<UiProgressBar>();
    bar.style_ = style;
    bar.assemble(title, rect, parent, preset);
    return bar;
}

void UiProgressBar::layout()
{
    if (style_.frame)
        skin_.drawFrame(dataNode(), ownRect(), look_.frame);
    if (style_.percentage)
        buildLabel();
    if (style_.body)
        skin_.drawPart(UiSkin::Part::Body, dataNode(), innerRect(), look_.bodyTexture);
    setProgress(value_);
}

void UiProgressBar::buildLabel()
{
    const ControlPreset& look = preset().button.control;
    destroyChildElement(textLabel_);
    // The label starts empty; the setProgress() call that ends the layout fills it.
    textLabel_ =
        &createLabel({}, look_.frame.textArea(ownRect(), style_.frame, style_.body), look.font, 0, this);
    textLabel_->setTextColour(look.text.plain);
    textLabel_->setAlignment(AlignH::Centre, AlignV::Top);
}

void UiProgressBar::setProgress(float fraction)
{
    // Written as a negated test so that NaN, which fails both comparisons, is refused too.
    if (!(fraction >= 0 && fraction <= 1))
        return;
    value_ = fraction;
    if (textLabel_)
        textLabel_->setText(formatWideString(u"%1.0f%%", {fraction * 100.0}));
    if (fraction == 0) {
        skin_.hidePart(UiSkin::Part::Bar);
        return;
    }

    // An inner width of 200 at a fraction of 0.25 gives a bar 50 wide.
    UiRect rect = innerRect();
    rect.width *= fraction;
    // Showing the part undoes an earlier hidePart() at zero.
    skin_.drawPart(UiSkin::Part::Bar, dataNode(), rect, look_.barTexture, UiSkin::Fill::Tiled, kBarDepth)
        .setShown(true);
}

} // namespace ferrovane
