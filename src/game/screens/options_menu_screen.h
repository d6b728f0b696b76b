#pragma once

#include "game/screens/menu_screen.h"

namespace ferrovane {

/// Graphics, sound, controls. The screen to return to travels along through all of them.
class OptionsMenuScreen final : public MenuScreen {
public:
    OptionsMenuScreen(GameApp& app, ScreenPtr returnScreen);

    void activate() override;
    ScreenPtr next(ScreenPtr& self) override;

private:
    ScreenPtr returnScreen_;
};

} // namespace ferrovane
