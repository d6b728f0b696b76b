/*
 * Builds, fills and removes the one window in which the tutorial's steps appear. show builds it
 * when there is none and then changes only its texts, picture, size and visibility. hide keeps the
 * widgets for the next step, while destroy gives them up; both note the corner, from which build
 * starts the next window. choiceOf only translates a click, and the caller acts on it.
 */
#include "game/app/tutorial_window.h"

#include "base/asked_names.h"
#include "game/app/background_ui.h"
#include "game/app/tutorial_script.h"
#include "game/core/ui_strings.h"
#include "game/ui/button.h"
#include "game/ui/checkbox.h"
#include "game/ui/image.h"
#include "game/ui/label.h"

namespace ferrovane {
namespace {

constexpr Vec2 kFirstPosition{10, 148};
constexpr float kWidth = 700;
constexpr float kHeightWithoutText = 439;
constexpr Colour32 kInk{0x12, 0x3D, 0x4D, 0xFF};
constexpr std::string_view kPreset = "tutorial";

/// In the string table, a bar stands for a line break.
std::u16string expandLineBreaks(std::u16string text)
{
    // The search goes on from the place of the last bar. The inserted text holds no bar, so the
    // loop ends.
    for (std::size_t bar = text.find(u'|'); bar != std::u16string::npos; bar = text.find(u'|', bar))
        text.replace(bar, 1, u"\r\n");
    return text;
}

} // namespace

// One window serves step after step, so that the player's tick in "skip all", or a click on it under way,
// lasts over a change of step.
void TutorialWindow::show(const TutorialStep& step)
{
    if (!window_)
        build();
    headline_->setText(strings_.lookupUiString(step.textKey + "C"));
    body_->setText(bodyText(step.textKey));
    // The body must have its new text before it is measured. A text 84 high gives a window of 84 +
    // 439 = 523.
    window_->setSize({kWidth, hostEngine().text().measure(body_->textRecord()).y + kHeightWithoutText});
    window_->setVisible(true);
    spot_->setVisible(step.showSpot);
    picture_->setVisible(step.picture != "none");
    if (step.picture != "none")
        picture_->setImageTexture("ui/" + step.picture);
}

void TutorialWindow::build()
{
    const auto text = [this](std::string_view id) { return strings_.lookupUiString(id); };
    const auto addButton = [&](std::string_view caption, float y) {
        return &createButton(text(caption), {340, y, 256, 64}, window_, {.caption = true, .body = true},
                             kPreset);
    };

    // A position_ still at its default stands for a window that was never placed, so a window left
    // at exactly that corner also returns to kFirstPosition.
    const Vec2 corner = position_ == Vec2{} ? kFirstPosition : position_;
    // The size is provisional: show sets the real one before it makes the window visible.
    window_ = &createWindow(text("IDR_TUT_CAPTION"), {corner.x, corner.y, 500, 500}, nullptr,
                            {.frame = true, .titleBar = true, .body = true});
    spot_ = addButton("IDR_TUT_SPOT", 89);
    skip_ = addButton("IDR_TUT_SKIP", 170);
    skipAll_ = &createCheckbox(text("IDR_TUT_SKIPALL"), {340, 249, 420, 28}, window_, kPreset);
    picture_ = &createImage(u"", {50, 90, 268, 202}, window_, askedTexture("ui/logo"));
    headline_ = &createLabel(u"", {50, 318, 584, 260}, kPlainFont, 32, window_);
    body_ = &createLabel(u"", {50, 359, 600, 260}, kPlainFont, 28, window_);
    body_->setTextColour(kInk);
    createImage(u"", {50, 352, 600, 4}, window_, askedTexture("ui/base/eb_cursor")).setColour(kInk);
}

void TutorialWindow::showWellDone(const TutorialStep& step)
{
    // This needs a built window, which Tutorial ensures by calling it only while a step is shown.
    // The window keeps the size that it got for the step's own text.
    body_->setText(bodyText(step.textKey + "OK"));
}

void TutorialWindow::hide()
{
    if (!window_)
        return;
    const Vec3 corner = window_->getPosition();
    position_ = {corner.x, corner.y};
    window_->setVisible(false);
}

void TutorialWindow::destroy()
{
    // hide comes first because the corner can be read only while the window exists.
    hide();
    if (window_)
        std::exchange(window_, nullptr)->destroyElement();
}

TutorialWindow::Choice TutorialWindow::choiceOf(const HostEvent& event) const
{
    // After destroy, the button pointers still hold their old values, so they must not be used
    // without a window.
    if (!window_)
        return Choice::None;
    // Ticking the box asks for nothing by itself; it is read when the skip button is clicked.
    if (isClickOn(event, skip_))
        return skipAll_->isChecked() ? Choice::SkipAll : Choice::Skip;
    return isClickOn(event, spot_) ? Choice::Spot : Choice::None;
}

std::u16string TutorialWindow::bodyText(const std::string& id) const
{
    return expandLineBreaks(strings_.lookupUiString(id));
}

} // namespace ferrovane
