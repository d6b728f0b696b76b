#pragma once

#include "game/app/screen.h"
#include "game/core/level_record.h"

namespace ferrovane {

/// The result of a round, and the choice of the same level again, the next one or the level select.
class RoundEndScreen final : public Screen {
public:
    /// The next package is empty when no level is open after this one. The flag tells of a new best result.
    RoundEndScreen(GameApp& app, std::string levelPackage, std::string nextLevelPackage, bool recordFlag,
                   GameMode mode);

    void activate() override;
    ScreenPtr next(ScreenPtr& self) override;
    void onEvent(const HostEvent& event) override;
    void onEffectDone(UiElement& element, int tag) override;

private:
    struct Widgets;

    std::u16string resultText() const;
    void leave(int exit);

    const Widgets* widgets_ = nullptr;
    std::string levelPackage_;
    std::string nextLevelPackage_;
    bool recordFlag_;
    GameMode gameMode_;
};

} // namespace ferrovane
