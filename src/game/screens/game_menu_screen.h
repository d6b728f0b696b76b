#pragma once

#include "game/screens/menu_screen.h"

namespace ferrovane {

class GameScreen;

/// The pause menu. The round stands still for as long as a menu holds its screen.
class GameMenuScreen final : public MenuScreen {
public:
    GameMenuScreen(GameApp& app, std::unique_ptr<GameScreen> heldGame);
    ~GameMenuScreen() override;

    void activate() override;
    ScreenPtr next(ScreenPtr& self) override;
    void onEffectDone(UiElement& element, int tag) override;

private:
    /// A pause menu to come back to, which takes the round over.
    ScreenPtr handOver();

    std::unique_ptr<GameScreen> heldGame_;
};

} // namespace ferrovane
