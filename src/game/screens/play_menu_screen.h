#pragma once

#include "game/screens/menu_screen.h"

namespace ferrovane {

/// The choice of the game mode.
class PlayMenuScreen final : public MenuScreen {
public:
    explicit PlayMenuScreen(GameApp& app);

    void activate() override;
    ScreenPtr next(ScreenPtr& self) override;
};

} // namespace ferrovane
