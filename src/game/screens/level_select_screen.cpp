/*
 * Lets the player turn through the level catalogue and start one level in the given mode. A turn
 * is a chain of effects: an arrow click shrinks the centre picture under a tag that holds the
 * direction, onEffectDone then moves the selection and grows the picture again, and the end of
 * that growth frees the arrows. Start and back slide the window out instead, after which next
 * makes the screen that follows. All pictures, the name and the start button follow from
 * selected_, which selectLevel alone changes.
 */
#include "game/screens/level_select_screen.h"

#include "base/asked_names.h"
#include "base/level_title.h"
#include "game/screens/play_menu_screen.h"
#include "game/screens/screen_flow.h"
#include "game/ui/image.h"

namespace ferrovane {
namespace {

// Each exit also serves as the tag of the window's slide out, so it has to be positive.
enum Exit { Start = 1, Back };
// The numbers overlap those of Exit. onEffectDone keeps them apart by looking first at whether the
// window or a picture was animated.
enum PictureTag { Grown = 1, ShrunkForPrevious, ShrunkForNext };

constexpr float kHiddenY = -900;
constexpr std::string_view kSelectionKey = "SELECTED_LEVEL";

constexpr float kSmall = 200;
constexpr float kLarge = 250;
constexpr float kScaleSeconds = 0.25f;
constexpr Vec2 kCentre{1156, 143};
// The large centre picture reaches 125 to each side and a small neighbour 100, so 275 leaves a gap
// of 50 between them.
constexpr float kPictureSpacing = 275;

/// By GameMode.
constexpr std::string_view kTitles[] = {"IDR_TIME_ATTACK_GAME", "IDR_CHECK_POINT_GAME", "IDR_FREE_RUN_GAME",
                                        "IDR_NEW_FREE_RUN_GAME"};

UiImage& addPicture(const MenuWindow& window, float centreX, std::string_view texture)
{
    return createImage(u"Level", {centreX - kSmall / 2, kCentre.y - kSmall / 2, kSmall, kSmall},
                       &window.element(), texture);
}

UiLabel& addNameLabel(const MenuWindow& window)
{
    UiLabel& label = createLabel(u"XX YY", {956, 290, kLevelSelectTitle.width, kLevelSelectTitle.height},
                                 kTitleFont, 0, &window.element());
    label.setAlignment(AlignH::Centre, AlignV::Top);
    return label;
}

UiButton& addArrow(const MenuWindow& window, float x, std::string_view texture)
{
    UiButton& arrow = createButton(u"Arrow", {x, 290, 45, 45}, &window.element(), {.body = true});
    arrow.setBodyTexture(texture);
    arrow.setClickSound(askedSound("ui/btn_nextmap"));
    return arrow;
}

UiButton& addStartButton(const MenuWindow& window)
{
    UiButton& start = window.addButton("IDR_START", 355);
    start.setClickSound(askedSound("ui/btn_start_game"));
    return start;
}

} // namespace

struct LevelSelectScreen::Widgets {
    explicit Widgets(GameApp& app) : window(app, u"Start game") {}

    MenuWindow window;
    // These textures only fill the pictures at creation. activate goes on to selectLevel, which
    // gives each picture its level's texture or hides it.
    UiImage& leftPicture = addPicture(window, kCentre.x - kPictureSpacing, "ui/level001");
    UiImage& centrePicture = addPicture(window, kCentre.x, "ui/level002");
    UiImage& rightPicture = addPicture(window, kCentre.x + kPictureSpacing, "ui/level003");
    UiLabel& name = addNameLabel(window);
    UiButton& leftArrow = addArrow(window, 774, askedTexture("ui/btn_left"));
    UiButton& rightArrow = addArrow(window, 824, askedTexture("ui/btn_right"));
    UiButton& start = addStartButton(window);
    UiButton& back = window.addButton("IDR_BACK", 405);
};

LevelSelectScreen::LevelSelectScreen(GameApp& app, GameMode mode) : MenuScreen(app, kHiddenY), mode_(mode) {}

void LevelSelectScreen::activate()
{
    widgets_ = &open<Widgets>(app().uiString(kTitles[static_cast<int>(mode_)]));
    // The arrows stay off through the slide in and the first growth, until the Grown tag arrives.
    enableArrows(false);
    // A negative stored number turns into a huge index here, finds no record and makes selectLevel
    // fall back like any other stale choice.
    selectLevel(static_cast<unsigned>(app().settings().getSettingInt(kSelectionKey).value_or(0)));
}

void LevelSelectScreen::deactivate()
{
    // With no levels there is nothing chosen, and the player's choice stays for a data root that has them.
    if (isActive() && app().levels().recordAt(selected_))
        app().settings().setSettingInt(kSelectionKey, static_cast<int>(selected_));
    MenuScreen::deactivate();
}

ScreenPtr LevelSelectScreen::next(ScreenPtr&)
{
    hideWindow();
    // The record is there: only an enabled start button leads to this exit, selectLevel enables it
    // only for an existing level, and leaving ends any turn that could change the selection.
    if (exitCode() == Start)
        return startLevel(app(), app().levels().recordAt(selected_)->packageName, mode_);
    return std::make_unique<PlayMenuScreen>(app());
}

void LevelSelectScreen::onInput(const HostEvent& event)
{
    const bool left = isClickOn(event, &widgets_->leftArrow);
    if (left || isClickOn(event, &widgets_->rightArrow)) {
        // With the arrows off, a second click cannot begin another turn on top of this one.
        enableArrows(false);
        scalePicture(kLarge, kSmall, left ? ShrunkForPrevious : ShrunkForNext);
    } else if (isClickOn(event, &widgets_->start) && widgets_->start.isEnabled()) {
        // The button may have been pressed before a locked level came round, and released after.
        leaveShrinking(Start);
    } else if (isClickOn(event, &widgets_->back) || isEscape(event)) {
        leaveShrinking(Back);
    }
}

void LevelSelectScreen::onEffectDone(UiElement& element, int tag)
{
    if (isWindow(element)) {
        // The centre picture first grows once the window has arrived. The base class then handles
        // the window's tag, which on a slide out becomes the exit code.
        if (tag == kSlideInTag)
            scalePicture(kSmall, kLarge, Grown);
        MenuScreen::onEffectDone(element, tag);
    } else if (tag == Grown) {
        enableArrows(true);
    } else if (tag == ShrunkForPrevious || tag == ShrunkForNext) {
        // The selection changes while the centre picture is small, so the three pictures swap
        // their levels at equal size.
        selectLevel(tag == ShrunkForNext ? nextIndex() : previousIndex());
        scalePicture(kSmall, kLarge, Grown);
    }
}

void LevelSelectScreen::selectLevel(std::size_t index)
{
    const LevelCatalog& levels = app().levels();
    // An index without a record falls back to 0, and then the mode's first level is the lower
    // limit. With five levels in a mode that starts at 1, a stored 7 becomes 0 and then 1. The
    // result may still have no record, if the catalogue is too short.
    selected_ = std::max(levels.recordAt(index) ? index : 0, firstOffered());

    const LevelRecord* level = levels.recordAt(selected_);
    widgets_->start.setEnabled(level && level->enabled);
    widgets_->name.setText(level ? level->displayName : u"");
    showPicture(widgets_->centrePicture, selected_);
    showPicture(widgets_->leftPicture, previousIndex());
    showPicture(widgets_->rightPicture, nextIndex());
}

std::size_t LevelSelectScreen::firstOffered() const
{
    return mode_ == GameMode::TimeAttack ? 0 : 1;
}

std::size_t LevelSelectScreen::previousIndex() const
{
    if (selected_ > firstOffered())
        return selected_ - 1;
    // Wraps to the last level: with five records and the first one offered selected, this gives 4.
    // Taking at least selected_ + 1 keeps the subtraction from running below zero in an empty
    // catalogue, where the result is selected_ itself.
    return std::max(app().levels().records().size(), selected_ + 1) - 1;
}

std::size_t LevelSelectScreen::nextIndex() const
{
    return app().levels().recordAt(selected_ + 1) ? selected_ + 1 : firstOffered();
}

void LevelSelectScreen::showPicture(UiImage& picture, std::size_t index) const
{
    const LevelRecord* level = app().levels().recordAt(index);
    picture.setVisible(level != nullptr);
    if (!level)
        return;
    picture.setImageTexture("ui/" + level->name);
    // A level that is not enabled still shows its picture, in the disabled state.
    picture.setEnabled(level->enabled);
}

void LevelSelectScreen::enableArrows(bool on) const
{
    widgets_->leftArrow.setEnabled(on);
    widgets_->rightArrow.setEnabled(on);
}

void LevelSelectScreen::scalePicture(float from, float to, int tag)
{
    // Scaling about kCentre keeps the picture's middle in place, and passing the screen brings the
    // tag back to onEffectDone.
    app().addEffect(
        std::make_unique<ScaleEffect>(from, to, kScaleSeconds, tag, widgets_->centrePicture, this, kCentre));
}

// Leaving ends a turn that is under way, so the level that starts is the one that was shown.
void LevelSelectScreen::leaveShrinking(int exit)
{
    // leave drops the screen's running effects, so the shrinking has to be added after it or it
    // would be dropped as well.
    leave(exit);
    scalePicture(kLarge, kSmall, kNoEffectTag);
}

} // namespace ferrovane
