#pragma once

#include "game/app/screen.h"

#include <string>
#include <vector>

namespace ferrovane {

/// Replaces the world by its packages, one after the other, behind a picture and a progress bar.
class LoadingScreen final : public Screen {
public:
    LoadingScreen(GameApp& app, std::u16string title, ScreenPtr follower);

    void addPackage(std::string_view name) { packages_.emplace_back(name); }

    void activate() override;
    void deactivate() override;
    ScreenPtr next(ScreenPtr& self) override;
    void update(float dt) override;
    void onEffectDone(UiElement& element, int tag) override;

private:
    struct Widgets;
    enum class Phase { Waiting, Ready, Loading };

    void showAnotherPicture();
    void releaseWorld();
    void startNextPackage();
    void followProgress();

    Widgets* widgets_ = nullptr;
    Phase phase_ = Phase::Waiting;
    std::u16string title_;
    std::vector<std::string> packages_;
    ScreenPtr follower_;
    /// How many packages have been started.
    std::size_t packageIndex_ = 0;
    float delayTimer_ = 0;
};

} // namespace ferrovane
