#pragma once

#include "game/screens/menu_screen.h"

namespace ferrovane {

/// Start a game, options, quit.
class MainMenuScreen final : public MenuScreen {
public:
    /// The first main menu of a run starts the music.
    explicit MainMenuScreen(GameApp& app, bool first = false);

    void activate() override;
    ScreenPtr next(ScreenPtr& self) override;

private:
    bool first_;
};

} // namespace ferrovane
