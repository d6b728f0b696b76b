#pragma once

#include "game/ui/text_control.h"

namespace ferrovane {

class UiCheckbox;

/// A square box as high as the rectangle, not ticked, with the title beside it.
UiCheckbox& createCheckbox(std::u16string_view title, UiRect rect, UiElement* parent,
                           std::string_view preset = {});

class UiCheckbox final : public UiPushControl {
public:
    static constexpr ClassId kClassId = ClassId::UiCheckbox;

    /// When its Click event arrives, this is the new state.
    bool isChecked() const { return ticked_; }
    /// Posts no event.
    void setChecked(bool on);

private:
    friend UiCheckbox& createCheckbox(std::u16string_view, UiRect, UiElement*, std::string_view);

    void layout() override;
    const ControlPreset& controlPreset() const override { return preset().checkbox.control; }
    /// Unlike a button, it wants the pointer over it for the enter keys too.
    bool completesClick(Key) const override { return hitTestUiElement(*this); }
    void onClick() override { setChecked(!ticked_); }

    bool ticked_ = false;
};

} // namespace ferrovane
