#pragma once

#include "game/screens/menu_screen.h"

namespace ferrovane {

/// The two volumes, which follow their sliders at once.
class SoundOptionsScreen final : public MenuScreen {
public:
    SoundOptionsScreen(GameApp& app, ScreenPtr returnScreen);

    void activate() override;
    ScreenPtr next(ScreenPtr& self) override;

private:
    struct Widgets;

    void onInput(const HostEvent& event) override;

    const Widgets* widgets_ = nullptr;
    ScreenPtr returnScreen_;
};

} // namespace ferrovane
