#include "game/screens/game_screen.h"

#include "base/path.h"
#include "game/app/cursor.h"
#include "game/app/game_app.h"
#include "game/core/integrity.h"
#include "game/railway/level/level.h"
#include "game/railway/level/level_rules.h"
#include "game/screens/game_menu_screen.h"
#include "game/screens/picking.h"
#include "game/screens/round_end_screen.h"
#include "game/ui/label.h"

namespace ferrovane {
namespace {

constexpr std::string_view kToggleHud = "huds_toggle";
constexpr std::string_view kMapOn = "map_on";
constexpr std::string_view kMapOff = "map_off";

SpawnMode spawnModeOf(GameMode mode)
{
    constexpr SpawnMode kByGameMode[] = {SpawnMode::TimeAttack, SpawnMode::CheckPoint, SpawnMode::FreeRun,
                                         SpawnMode::NewFreeRun};
    return kByGameMode[static_cast<int>(mode)];
}

std::uint32_t elapsedMs()
{
    return truncateToInt(LevelRules::instance().elapsed() * 1000);
}

} // namespace

GameScreen::GameScreen(GameApp& app, const LevelRecord& level, GameMode mode)
    : Screen(app), levelPackage_(level.packageName), mapArea_{{level.mapWidth, level.mapHeight},
                                                              {level.mapOffsetX, level.mapOffsetY}},
      gameMode_(mode)
{
}

GameScreen::~GameScreen()
{
    endLevel();
}

// The level

// A level without a track definition runs all the same, empty.
void GameScreen::activate()
{
    hostEngine().prepareLevel();
    camera_.activate();
    app().tutorial().onLevelStart(camera_);
    loadLevel(app().wagonsetCode(), levelPackage_, spawnModeOf(gameMode_), this);
    dataFingerprint_ = computeDataFingerprint();

    app().background().titleLabel.setText(u" ");
    slideBackgroundOut(kNoEffectTag);
    app().background().versionLabel.setVisible(false);
    hud_.emplace(app(), levelPackage_, mapArea_, gameMode_).showHudPanels();
    input_.emplace(camera_, *hud_);

    app().environment().setupLevelEnvironment(beforeFirstDot(levelPackage_));
    commands_.emplace(static_cast<CommandHandler&>(*this),
                      std::initializer_list<std::string_view>{kToggleHud, kMapOn, kMapOff});
    hostEngine().showLayer(DisplayLayer::World, true);
    Screen::activate();
}

void GameScreen::update(float dt)
{
    camera_.update();
    updateLevel();
    hud_->map().updateMapCamera();
    hostEngine().renderControl().setFrameParams(Matrix4{}, 500, 1, 9);
    app().environment().updateEnvironment();
    if (leaving_ != ToGameMenu)
        app().tutorial().update();
    watchRoundEnd();

    hud_->update(dt);
    if (roundHandled_)
        showCursor(kArrowCursor);
    else
        input_->updateCursor(dt);
}

void GameScreen::deactivate()
{
    if (exitCode() == ToGameMenu)
        app().background().versionLabel.setVisible(true);
    else
        endLevel();
}

// A free run has no end of its own: its result is what it has come to when it is left, in whatever way.
void GameScreen::endLevel()
{
    if (!isActive())
        return;
    // Once only: an end that fails half way is not tried again by the destructor, when the interface that it
    // touches may be gone.
    Screen::deactivate();
    if (gameMode_ == GameMode::FreeRun)
        submitFreeRunScore();

    app().background().versionLabel.setVisible(true);
    app().tutorial().onLevelEnd();
    commands_.reset();
    unloadLevel();
    input_.reset();
    hud_.reset();
    app().environment().stopRainEffects();
    app().environment().stopSnowEffects();
    camera_.deactivate();
}

// The end of the round

// The result counts at once, even on the way to the pause menu, from where the player may never come back.
void GameScreen::watchRoundEnd()
{
    LevelRules& rules = LevelRules::instance();
    if (!rules.finished)
        return;

    rules.setSpawnPause(LevelRules::kGameScreenPause, true);
    if (!std::exchange(roundHandled_, true))
        submitResult();
    if (!leaving_) {
        leaving_ = ToRoundEnd;
        hud_->hideHudPanels([this] { setExitCode(ToRoundEnd); });
    }
}

void GameScreen::submitResult()
{
    switch (gameMode_) {
    case GameMode::TimeAttack:
        app().levels().unlockNextLevel(levelPackage_);
        newRecord_ = submit(&LevelRecord::timeAttackScores, elapsedMs(), 0);
        break;
    case GameMode::CheckPoint:
        newRecord_ = submit(&LevelRecord::checkPointScores, elapsedMs(), 0);
        break;
    case GameMode::FreeRun:
        submitFreeRunScore();
        break;
    case GameMode::NewFreeRun:
        break;
    }
}

void GameScreen::submitFreeRunScore()
{
    submit(&LevelRecord::freeRunScores, std::max(LevelRules::instance().score, 0), elapsedMs());
}

bool GameScreen::submit(ScoreTable LevelRecord::*table, std::uint32_t score, std::uint32_t extra)
{
    LevelRecord* level = app().levels().findLevelByPackage(levelPackage_);
    return level &&
           (level->*table).submit({score, extra, dataFingerprint_, app().playerName(), app().wagonsetCode()});
}

// To the pause menu and back

// The panels leave first, and then the menus' background comes down.
void GameScreen::requestGameMenu()
{
    if (!takesInput() || leaving_)
        return;
    leaving_ = ToGameMenu;
    hud_->hideHudPanels([this] { slideBackgroundIn(ToGameMenu); });
    app().tutorial().closeWindow();
}

void GameScreen::onEffectDone(UiElement& element, int tag)
{
    if (isBackground(element) && tag == ToGameMenu)
        setExitCode(ToGameMenu);
}

ScreenPtr GameScreen::next(ScreenPtr& self)
{
    hud_->map().setShown(false);
    leaving_.reset();
    if (exitCode() == ToRoundEnd)
        return std::make_unique<RoundEndScreen>(
            app(), levelPackage_, app().levels().nextLevelPackage(levelPackage_), newRecord_, gameMode_);

    showCursor(kArrowCursor);
    return std::make_unique<GameMenuScreen>(app(), releaseSelf(*this, self));
}

// Coming back from the menu leaves the game screen's spawn pause as it is. Only the round's end sets it, and
// a round may end on the way to the menu: clearing it here would send trains into a round that is over.
void GameScreen::resume()
{
    if (!roundHandled_)
        hud_->showHudPanels();
    app().background().versionLabel.setVisible(false);
    Screen::resume();
}

// Input

void GameScreen::onEvent(const HostEvent& event)
{
    if (!takesInput())
        return;
    if (isEscape(event))
        requestGameMenu();
    else
        input_->onEvent(event);
}

bool GameScreen::onCommand(const CommandArgs& args)
{
    if (!takesInput())
        return false;
    const std::optional<std::string_view> name = args.text(0);
    if (name == kMapOn || name == kMapOff)
        hud_->map().setShown(name == kMapOn);
    if (name == kToggleHud && !leaving_)
        hud_->toggleLayout();
    return name == kToggleHud;
}

bool GameScreen::isMouseOverTrainTable() const
{
    return hud_->table().hitTestTrainTable(mousePosition()).onSlot;
}

} // namespace ferrovane
