/*
 * Asks a yes or no question and hands over the screen that belongs to the answer. Both screens are
 * made beforehand and held here until next gives one away.
 */
#include "game/screens/yes_no_dialog_screen.h"

namespace ferrovane {
namespace {

enum Exit { Yes = 1, No };

constexpr float kHiddenY = -226;

} // namespace

struct YesNoDialogScreen::Widgets {
    MenuWindow window;
    UiLabel& question = window.addHeading("IDR_AYS", 18, 800);
    UiButton& yes = window.addButton("IDR_YES", 98);
    UiButton& no = window.addButton("IDR_NO", 148);
};

YesNoDialogScreen::YesNoDialogScreen(GameApp& app, std::u16string title, std::u16string question,
                                     ScreenPtr yesScreen, ScreenPtr noScreen)
    : MenuScreen(app, kHiddenY), title_(std::move(title)), question_(std::move(question)),
      yesScreen_(std::move(yesScreen)), noScreen_(std::move(noScreen))
{
}

void YesNoDialogScreen::activate()
{
    widgets_ = &open<Widgets>(title_);
    // The label is built with a standard text, which this dialog's own question replaces.
    widgets_->question.setText(question_);
    addBackExit(widgets_->no, No);
}

void YesNoDialogScreen::onInput(const HostEvent& event)
{
    if (isClickOn(event, &widgets_->yes))
        setExitCode(Yes);
}

ScreenPtr YesNoDialogScreen::next(ScreenPtr&)
{
    hideWindow();
    // Any exit but Yes counts as a no. The chosen screen is moved out, so next can give it only
    // once.
    return std::move(exitCode() == Yes ? yesScreen_ : noScreen_);
}

} // namespace ferrovane
