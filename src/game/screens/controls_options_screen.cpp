/*
 * Lets the player rebind keys and set up the mouse on working copies, which apply() writes to the
 * game when the screen is left with OK. activate() fills the copies and the widgets from the
 * current settings. From then on onInput() keeps the two in step: a key pressed in a row goes
 * through onRowKey() to assignKey(), and a moved slider through updateSensitivityLabel(). A row's
 * index means the same action in the boxes, the key arrays and kKeyActions.
 */
#include "game/screens/controls_options_screen.h"

#include "base/format.h"
#include "game/screens/options_menu_screen.h"
#include "game/ui/edit_box.h"

namespace ferrovane {
namespace {

enum Exit { Ok = 1, Back };

constexpr float kHiddenY = -800;
constexpr float kColumn = MenuWindow::kColumn;
constexpr unsigned kSensitivitySteps = 100;
constexpr float kStepsPerUnit = 10;
constexpr float kSensitivityStep = 0.1f;

using KeyBoxes = std::array<UiEditBox*, kKeyActions.size()>;

/// The keys that the menus and the game need for themselves.
bool isReservedKey(Key key)
{
    // The ranges follow the order of the Key enumerators, so a key inserted inside one of them
    // becomes reserved as well.
    const auto within = [key](Key first, Key last) { return key >= first && key <= last; };
    return within(Key::Up, Key::Right) || within(Key::LeftShift, Key::RightMenu) ||
           within(Key::MouseLeft, Key::MouseMiddle);
}

/// The slider's first value is one step. A sensitivity between two steps shows the lower one. Worked in
/// float, every step that the slider sets comes back as itself.
unsigned sliderValueOf(float sensitivity)
{
    const float steps = sensitivity * kStepsPerUnit;
    // A sensitivity of 2.57 gives 25.7 steps, cut to 25, so the slider stands at 24 and its label
    // reads 2.5. The clamp holds at least 1, so the subtraction cannot wrap below zero.
    return static_cast<unsigned>(clampFloat(steps, 1, kSensitivitySteps)) - 1;
}

KeyBoxes addKeyRows(const MenuWindow& window)
{
    KeyBoxes boxes{};
    for (std::size_t row = 0; row < boxes.size(); ++row) {
        const float y = 18 + 53 * static_cast<float>(row);
        window.addLabel(formatString("IDR_CTRL_NAME_%zu", row + 1), {kColumn, y, 400, 48}, kPlainFont, 40)
            .setAlignment(AlignH::Left, AlignV::Middle);
        boxes[row] =
            &createEditBox(u"Edit", {1242, y, 300, 48}, &window.element(), {.frame = true, .body = true});
        // The player does not type into the box: its text is the name of a key, written by
        // assignKey().
        boxes[row]->setReadOnly(true);
        boxes[row]->setCaretVisible(false);
    }
    return boxes;
}

} // namespace

struct ControlsOptionsScreen::Widgets {
    GameApp& app;
    MenuWindow window{app, 1150};
    KeyBoxes keyBoxes = addKeyRows(window);
    UiLabel& heading = window.addLabel("IDR_CTRL_MOUSE_SENS", {kColumn, 784, 400, 40}, kPlainFont);
    UiScrollbar& sensitivity = window.addSlider({kColumn, 824}, kSensitivitySteps - 1, 100);
    UiCheckbox& reverseMouse = window.addCheckbox("IDR_CTRL_REVERSE_MOUSE", {kColumn, 884, 768, 40});
    UiButton& ok = window.addButton("IDR_OK", 984);
    UiButton& back = window.addButton("IDR_BACK", 1029);
};

ControlsOptionsScreen::ControlsOptionsScreen(GameApp& app, ScreenPtr returnScreen)
    : MenuScreen(app, kHiddenY), returnScreen_(std::move(returnScreen))
{
}

void ControlsOptionsScreen::activate()
{
    widgets_ = &open<Widgets>(app().uiString("IDR_OPTIONS_CTRL"));
    addExit(widgets_->ok, Ok);
    addBackExit(widgets_->back, Back);

    widgets_->sensitivity.setScrollbarValue(sliderValueOf(host().input().mouseSensitivity()));
    // Reads the slider, so it has to follow the line that sets it.
    updateSensitivityLabel();
    mouseReversed_ = app().isMouseReversed();
    widgets_->reverseMouse.setChecked(mouseReversed_);
    for (std::size_t row = 0; row < kKeyActions.size(); ++row)
        assignKey(row, app().keyActions().keyForAction(kKeyActions[row]));
    // Remembers what was bound on entry, because keyCodes_ changes with the player's choices and
    // apply() must still release the old keys.
    boundKeyCodes_ = keyCodes_;
}

ScreenPtr ControlsOptionsScreen::next(ScreenPtr&)
{
    hideWindow();
    if (exitCode() == Ok)
        apply();
    return std::make_unique<OptionsMenuScreen>(app(), std::move(returnScreen_));
}

void ControlsOptionsScreen::onInput(const HostEvent& event)
{
    if (event.type == HostEventType::ValueChanged)
        updateSensitivityLabel();
    if (isClickOn(event, &widgets_->reverseMouse))
        mouseReversed_ = widgets_->reverseMouse.isChecked();
    for (std::size_t row = 0; row < kKeyActions.size(); ++row)
        if (event.type == HostEventType::EditBoxKey && isSameUiElement(event.source, widgets_->keyBoxes[row]))
            onRowKey(row, event.key());
}

// A click or enter empties the box, which then waits for a key. Until one comes the row keeps its old one.
void ControlsOptionsScreen::onRowKey(std::size_t row, Key key)
{
    UiEditBox& box = *widgets_->keyBoxes[row];
    // An empty box is the sign that a row is waiting, so a row with no key takes one without a
    // click first. Reserved keys are not assigned.
    if (box.text().empty() && !isReservedKey(key)) {
        // A key serves one row at a time. If row 2 holds the key that row 0 is given, row 2 loses
        // it and shows an empty box.
        if (const auto holder = std::ranges::find(keyCodes_, key); holder != keyCodes_.end())
            assignKey(holder - keyCodes_.begin(), Key::Error);
        assignKey(row, key);
    } else if (key == Key::Enter || key == Key::PadEnter || key == Key::MouseLeft) {
        box.setText(u"");
    }
}

void ControlsOptionsScreen::assignKey(std::size_t row, Key key)
{
    keyCodes_[row] = key;
    widgets_->keyBoxes[row]->setText(key == Key::Error ? u"" : host().input().keyName(key));
}

void ControlsOptionsScreen::updateSensitivityLabel()
{
    // The reverse of sliderValueOf(): values 0 to 99 stand for 0.1 to 10.0.
    sensitivity_ = static_cast<float>(widgets_->sensitivity.value() + 1) * kSensitivityStep;
    widgets_->sensitivity.setScrollbarThumbText(formatWideString(u"%.1f", {double{sensitivity_}}));
}

void ControlsOptionsScreen::apply() const
{
    KeyActions& actions = app().keyActions();
    // All the old keys are released before any is bound. If two rows swapped keys, releasing and
    // binding row by row would undo the first row's new binding at the second.
    for (const Key key : boundKeyCodes_)
        actions.unbindKey(key);
    for (std::size_t row = 0; row < kKeyActions.size(); ++row)
        actions.bindAction(kKeyActions[row], keyCodes_[row]);
    host().input().setMouseSensitivity(sensitivity_);
    app().setMouseReversed(mouseReversed_);
}

} // namespace ferrovane
