#pragma once

#include "game/ui/text_control.h"

namespace ferrovane {

struct ButtonStyle {
    bool frame = false;
    bool caption = false;
    /// A body that is not shown still catches the pointer.
    bool body = false;
};

UiButton& createButton(std::u16string_view title, UiRect rect, UiElement* parent, ButtonStyle style,
                       std::string_view preset = {});

class UiButton final : public UiPushControl {
public:
    static constexpr ClassId kClassId = ClassId::UiButton;

    void setTitle(std::u16string_view text);

    // These replace what the preset gave this one button.
    void setBodyTexture(std::string_view texture);
    void setClickSound(std::string_view sound) { look_.clickSound = sound; }
    /// Makes the button a part of another widget: with that one's textures, and its caption centred.
    void setSkin(const UiFrame& frame, std::string_view bodyTexture);

private:
    friend UiButton& createButton(std::u16string_view, UiRect, UiElement*, ButtonStyle, std::string_view);

    void layout() override;
    const ControlPreset& controlPreset() const override { return look_.control; }
    bool completesClick(Key key) const override { return isAimedAt(key); }
    void onClick() override { playSound(look_.clickSound); }

    ButtonPreset look_;
    ButtonStyle style_;
    std::u16string caption_;
};

} // namespace ferrovane
