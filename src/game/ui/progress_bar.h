#pragma once

#include "game/ui/element.h"

namespace ferrovane {

class UiProgressBar;

struct ProgressBarStyle {
    bool frame = false;
    bool percentage = false;
    bool body = false;
};

/// The skin is always that of the preset "default"; the bar's own preset gives its text the buttons' look.
UiProgressBar& createProgressBar(std::u16string_view title, UiRect rect, UiElement* parent,
                                 ProgressBarStyle style, std::string_view preset = {});

class UiProgressBar final : public UiDisplayElement {
public:
    static constexpr ClassId kClassId = ClassId::UiProgressBar;

    float value() const { return value_; }
    /// A fraction outside 0 to 1 changes nothing.
    void setProgress(float fraction);

private:
    friend UiProgressBar& createProgressBar(std::u16string_view, UiRect, UiElement*, ProgressBarStyle,
                                            std::string_view);

    void layout() override;
    void buildLabel();
    UiRect innerRect() const { return look_.frame.inside(ownRect(), style_.frame); }

    const ProgressBarPreset& look_ = defaultUiPreset().progressbar;
    ProgressBarStyle style_;
    UiSkin skin_;
    UiLabel* textLabel_ = nullptr;
    float value_ = 0;
};

} // namespace ferrovane
