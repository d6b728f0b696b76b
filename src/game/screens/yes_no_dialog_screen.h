#pragma once

#include "game/screens/menu_screen.h"

namespace ferrovane {

/// A question, and the screen that follows each answer. A null screen ends the module.
class YesNoDialogScreen final : public MenuScreen {
public:
    YesNoDialogScreen(GameApp& app, std::u16string title, std::u16string question, ScreenPtr yesScreen,
                      ScreenPtr noScreen);

    void activate() override;
    ScreenPtr next(ScreenPtr& self) override;

private:
    struct Widgets;

    void onInput(const HostEvent& event) override;

    const Widgets* widgets_ = nullptr;
    std::u16string title_;
    std::u16string question_;
    ScreenPtr yesScreen_;
    ScreenPtr noScreen_;
};

} // namespace ferrovane
