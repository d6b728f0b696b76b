#pragma once

#include "game/screens/menu_screen.h"

namespace ferrovane {

/// A key for each action, and the mouse. Nothing takes effect before OK.
class ControlsOptionsScreen final : public MenuScreen {
public:
    ControlsOptionsScreen(GameApp& app, ScreenPtr returnScreen);

    void activate() override;
    ScreenPtr next(ScreenPtr& self) override;

private:
    struct Widgets;
    /// By row; Key::Error for none.
    using RowKeys = std::array<Key, kKeyActions.size()>;

    void onInput(const HostEvent& event) override;
    void onRowKey(std::size_t row, Key key);
    void assignKey(std::size_t row, Key key);
    /// Takes the slider's value, and shows it on the thumb.
    void updateSensitivityLabel();
    void apply() const;

    const Widgets* widgets_ = nullptr;
    ScreenPtr returnScreen_;
    RowKeys keyCodes_{};
    RowKeys boundKeyCodes_{};
    float sensitivity_ = 0;
    bool mouseReversed_ = false;
};

} // namespace ferrovane
