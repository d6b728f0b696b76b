#pragma once

#include "game/screens/menu_screen.h"

namespace ferrovane {

/// Three level pictures, the chosen one large in the middle, and arrows that turn through the catalogue.
/// Only time attack offers the first level, the training.
class LevelSelectScreen final : public MenuScreen {
public:
    LevelSelectScreen(GameApp& app, GameMode mode);

    void activate() override;
    ScreenPtr next(ScreenPtr& self) override;
    void deactivate() override;
    void onEffectDone(UiElement& element, int tag) override;

private:
    struct Widgets;

    void onInput(const HostEvent& event) override;
    void selectLevel(std::size_t index);
    std::size_t firstOffered() const;
    // These two wrap round.
    std::size_t previousIndex() const;
    std::size_t nextIndex() const;
    void showPicture(UiImage& picture, std::size_t index) const;
    void enableArrows(bool on) const;
    void scalePicture(float from, float to, int tag);
    void leaveShrinking(int exit);

    const Widgets* widgets_ = nullptr;
    GameMode mode_;
    std::size_t selected_ = 0;
};

} // namespace ferrovane
