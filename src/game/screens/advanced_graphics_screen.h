#pragma once

#include "game/screens/menu_screen.h"

namespace ferrovane {

/// The ids of the presets' names, by QualityPreset.
inline constexpr std::string_view kQualityPresetNames[] = {"IDR_LOW", "IDR_MEDIUM", "IDR_HIGH", "IDR_CUSTOM"};

/// A quality preset, or every detail by hand.
class AdvancedGraphicsScreen final : public MenuScreen {
public:
    AdvancedGraphicsScreen(GameApp& app, ScreenPtr graphicsScreen);

    void activate() override;
    ScreenPtr next(ScreenPtr& self) override;

private:
    struct Widgets;

    void onInput(const HostEvent& event) override;
    void showPreset(QualityPreset shown);
    void showSliderValues() const;
    void apply() const;

    const Widgets* widgets_ = nullptr;
    ScreenPtr graphicsScreen_;
    QualityPreset preset_ = QualityPreset::Custom;
};

} // namespace ferrovane
