/*
 * Shows how a round ended and leads on to the same level, the next one or the level select.
 * activate fills in the shared widgets for this round, and a click goes through leave, which hides
 * the window and starts the background's slide. The exit code is set only when onEffectDone
 * receives the slide's tag, and next then turns it into a screen.
 */
#include "game/screens/round_end_screen.h"

#include "base/asked_names.h"
#include "base/format.h"
#include "game/app/game_app.h"
#include "game/screens/screen_flow.h"
#include "game/ui/button.h"
#include "game/ui/image.h"
#include "game/ui/label.h"

namespace ferrovane {
namespace {

enum Exit { MainMenu = 1, Restart, NextMap };

UiButton& addButton(UiElement& window, std::u16string_view caption, float x)
{
    return createButton(caption, {x, 404, 256, 64}, &window, {.caption = true, .body = true}, "tutorial");
}

UiLabel& addResultLabel(UiElement& window, std::u16string_view text)
{
    UiLabel& label = createLabel(text, {358, 60, 606, 202}, kPlainFont, 35, &window);
    label.setAlignment(AlignH::Fit, AlignV::Top);
    return label;
}

/// The length of the player's best round, in milliseconds.
std::optional<std::uint32_t> bestTime(const LevelRecord& level, GameMode mode)
{
    // This mode has no best time to show, so resultText falls back to its plain text.
    if (mode == GameMode::NewFreeRun)
        return std::nullopt;
    const bool freeRun = mode == GameMode::FreeRun;
    const ScoreTable& timed = mode == GameMode::TimeAttack ? level.timeAttackScores : level.checkPointScores;
    const ScoreEntry* best = (freeRun ? level.freeRunScores : timed).findOwnEntry();
    if (!best)
        return std::nullopt;
    // The free run table keeps the time in the entry's extra field; the two timed modes keep it as
    // the score itself.
    return freeRun ? best->extra : best->score;
}

std::u16string formatTime(std::uint32_t milliseconds)
{
    // Cuts one unit out of the total: 3725042 ms gives 1 hour, 62 % 60 = 2 minutes, 3725 % 60 = 5
    // seconds and 42 ms, shown as "01:02:05:042".
    const auto part = [milliseconds](unsigned unit, unsigned limit) {
        return static_cast<int>(milliseconds / unit % limit);
    };
    return formatWideString(u"%.2d:%.2d:%.2d:%.3d",
                            {part(3600000, 60), part(60000, 60), part(1000, 60), part(1, 1000)});
}

} // namespace

struct RoundEndScreen::Widgets {
    // Members are initialised in the order they are declared, so app and window must stay ahead of
    // the widgets built from them.
    const GameApp& app;
    UiElement& window = createWindow(u"", {288, 348, 1024, 504}, nullptr, {.frame = true, .body = true});
    UiButton& restart = addButton(window, app.uiString("IDR_RESTART"), 716);
    UiButton& nextMap = addButton(window, app.uiString("IDR_NEXT_MAP"), 408);
    UiButton& mainMenu = addButton(window, app.uiString("IDR_MAIN_MENU"), 100);
    UiImage& picture = createImage(u"", {60, 60, 268, 202}, &window, askedTexture("ui/level_end"));
    UiLabel& result = addResultLabel(window, app.uiString("IDR_ROUND_END"));
};

RoundEndScreen::RoundEndScreen(GameApp& app, std::string levelPackage, std::string nextLevelPackage,
                               bool recordFlag, GameMode mode)
    : Screen(app), levelPackage_(std::move(levelPackage)), nextLevelPackage_(std::move(nextLevelPackage)),
      recordFlag_(recordFlag), gameMode_(mode)
{
}

void RoundEndScreen::activate()
{
    widgets_ = &app().widgets().get<Widgets>(app());
    widgets_->window.setVisible(true);
    // The widgets are fetched from the app and not owned here, so each activation sets whatever
    // depends on the round, this button's state included.
    widgets_->nextMap.setEnabled(!nextLevelPackage_.empty());
    widgets_->result.setText(resultText());
    app().music().playMusic(askedSound("music/level_end"), false);
    Screen::activate();
}

ScreenPtr RoundEndScreen::next(ScreenPtr&)
{
    if (exitCode() == MainMenu)
        return returnToLevelSelect(app(), gameMode_);
    // Exits other than MainMenu and Restart mean the next level. startLevel itself deals with a
    // package that cannot be played.
    return startLevel(app(), exitCode() == Restart ? levelPackage_ : nextLevelPackage_, gameMode_);
}

void RoundEndScreen::onEvent(const HostEvent& event)
{
    // Once leave has hidden the window, further clicks are dropped, so the exit cannot change
    // during the slide.
    if (!isActive() || !widgets_->window.isVisible())
        return;
    if (isClickOn(event, &widgets_->restart))
        leave(Restart);
    else if (isClickOn(event, &widgets_->nextMap))
        leave(NextMap);
    else if (isClickOn(event, &widgets_->mainMenu))
        leave(MainMenu);
}

void RoundEndScreen::onEffectDone(UiElement&, int tag)
{
    setExitCode(tag);
}

std::u16string RoundEndScreen::resultText() const
{
    // A time attack with a level still to come gets only the short text; the best time is left for
    // the last level.
    if (gameMode_ == GameMode::TimeAttack && !nextLevelPackage_.empty())
        return app().uiString("IDR_ROUND_END") + u'\n';

    const std::u16string text = app().uiString("IDR_COMP_END");
    const LevelRecord* level = app().levels().findLevelByPackage(levelPackage_);
    // The time is added only with the record flag set, the level found and an own entry in its
    // table; otherwise the text stands alone.
    if (const auto best = recordFlag_ && level ? bestTime(*level, gameMode_) : std::nullopt)
        return text + u' ' + formatWideString(app().uiString("IDR_BOTH_END"), {formatTime(*best)});
    return text + u'\n';
}

void RoundEndScreen::leave(int exit)
{
    widgets_->window.setVisible(false);
    slideBackgroundIn(exit);
}

} // namespace ferrovane
