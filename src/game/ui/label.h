#pragma once

#include "game/ui/element.h"

namespace ferrovane {

/// White, at the top left of its box. A font size of 0 makes a line as high as the box.
UiLabel& createLabel(std::u16string_view text, UiRect rect, std::string_view font, float fontSize,
                     UiElement* parent, std::string_view preset = {});

class UiLabel final : public UiDisplayElement {
public:
    static constexpr ClassId kClassId = ClassId::UiLabel;

    const std::u16string& text() const { return textRecord_.text; }
    /// What TextRenderer measures.
    const TextDesc& textRecord() const { return textRecord_; }

    /// Costs nothing when the text is the same.
    void setText(std::u16string_view text);
    void setTextColour(Colour32 colour);
    void setFontSize(float size);
    void setAlignment(AlignH horizontal, AlignV vertical);

    void setEnabled(bool on) override;
    void handleUpdate() override;

private:
    friend UiLabel& createLabel(std::u16string_view, UiRect, std::string_view, float, UiElement*,
                                std::string_view);

    void layout() override;
    Vec2 meshOrigin() const override;
    void rebuild();
    void tint(Colour32 colour);

    TextDesc textRecord_;
    Mesh* mesh_ = nullptr;
    Material* material_ = nullptr;
};

} // namespace ferrovane
