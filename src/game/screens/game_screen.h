#pragma once

#include "game/app/observer_camera.h"
#include "game/app/screen.h"
#include "game/railway/level_hud.h"
#include "game/screens/game_input.h"
#include "game/screens/hud.h"

namespace ferrovane {

/// The screen on which a level is played. The level is loaded for as long as the screen is active, which
/// includes the time in which the pause menu holds it: nobody updates it then, and so it stands still.
class GameScreen final : public Screen, private CommandHandler, private LevelHud {
public:
    GameScreen(GameApp& app, const LevelRecord& level, GameMode mode);
    ~GameScreen() override;

    const std::string& levelPackage() const { return levelPackage_; }
    GameMode gameMode() const { return gameMode_; }

    void activate() override;
    void resume() override;
    void deactivate() override;
    ScreenPtr next(ScreenPtr& self) override;
    void update(float dt) override;
    void onEvent(const HostEvent& event) override;
    void onEffectDone(UiElement& element, int tag) override;
    bool isMenuScreen() const override { return false; }

private:
    enum Exit { ToGameMenu = 1, ToRoundEnd };

    bool onCommand(const CommandArgs& args) override;

    void showScoreDelta(int points, int seconds) override { hud_->showScoreDelta(points, seconds); }
    void addTrainToTable(Train& train) override { hud_->table().addTrainToTable(train); }
    void stopCellBlinking(Train& train) override { hud_->table().stopCellBlinking(train); }
    void removeTrainFromTable(Train& train) override { hud_->table().removeTrainFromTable(train); }
    bool isMouseOverTrainTable() const override;
    void requestGameMenu() override;
    void setCameraPose(const Matrix4& pose) override { camera_.setPose(pose); }

    bool takesInput() const { return isActive() && isRunning(); }
    void watchRoundEnd();
    void submitResult();
    void submitFreeRunScore();
    /// Answers whether it is the player's new best.
    bool submit(ScoreTable LevelRecord::*table, std::uint32_t score, std::uint32_t extra);
    void endLevel();

    std::string levelPackage_;
    MapArea mapArea_;
    GameMode gameMode_;
    std::uint32_t dataFingerprint_ = 0;

    ObserverCamera camera_{*this};
    // These three exist while the screen is active.
    std::optional<Hud> hud_;
    std::optional<GameInput> input_;
    std::optional<CommandRegistration> commands_;

    /// The way out whose slides have begun. The other has to wait.
    std::optional<Exit> leaving_;
    /// The round is over, and its result has been submitted.
    bool roundHandled_ = false;
    bool newRecord_ = false;
};

} // namespace ferrovane
