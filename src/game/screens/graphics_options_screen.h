#pragma once

#include "game/screens/menu_screen.h"

namespace ferrovane {

/// The window's size, its colour depth and full screen. It waits, still active, behind the advanced screen.
class GraphicsOptionsScreen final : public MenuScreen {
public:
    GraphicsOptionsScreen(GameApp& app, ScreenPtr returnScreen);

    void activate() override;
    ScreenPtr next(ScreenPtr& self) override;
    void resume() override;
    void deactivate() override;

private:
    struct Widgets;

    void onInput(const HostEvent& event) override;
    /// The quality that the game is set to.
    void showQuality() const;
    /// Lists the modes of the depth that is ticked, and chooses the window's size among them.
    void buildDisplayModeList();
    /// Null when the host offers none.
    const DisplayMode* chosenMode() const;
    void showChosenMode() const;
    void apply() const;

    const Widgets* widgets_ = nullptr;
    ScreenPtr returnScreen_;
    std::vector<DisplayMode> modes_;
};

} // namespace ferrovane
