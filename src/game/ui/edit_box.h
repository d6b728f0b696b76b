#pragma once

#include "game/ui/text_control.h"

namespace ferrovane {

class UiEditBox;

struct EditBoxStyle {
    bool frame = false;
    bool body = false;
};

enum class CaseMode { Keep, Upper, Lower };

/// The title is its first text. The skin is always that of the preset "default".
UiEditBox& createEditBox(std::u16string_view title, UiRect rect, UiElement* parent, EditBoxStyle style,
                         std::string_view preset = {});

/// One line of text that never grows wider than the box. It posts EditBoxKey for every key that is
/// released while it has the focus, read-only or not.
class UiEditBox final : public UiTextControl {
public:
    static constexpr ClassId kClassId = ClassId::UiEditBox;

    const std::u16string& text() const { return text_; }
    /// Puts the caret at its end.
    void setText(std::u16string_view text);
    /// How many characters lie before the caret.
    std::size_t caret() const { return caret_; }

    void setReadOnly(bool on) { readOnly_ = on; }
    /// Whether the caret shows while the box has the focus.
    void setCaretVisible(bool on);
    void setMaxLength(std::size_t length) { maxLength_ = length; }
    /// Applies to the whole text with each character that is typed.
    void setCaseMode(CaseMode mode) { caseMode_ = mode; }

    bool setFocus(bool audible) override;
    bool blur() override;
    void handleChar(char16_t character) override;
    void handleKeyUp(Key key) override;

private:
    friend UiEditBox& createEditBox(std::u16string_view, UiRect, UiElement*, EditBoxStyle, std::string_view);

    void layout() override;
    const ControlPreset& controlPreset() const override { return preset().editbox.control; }
    void buildCaret(float height);
    void edit(Key key);
    void placeCaretAtPointer();
    bool hasRoomFor(char16_t character) const;
    float widthOfFirst(std::size_t count) const;
    /// Brings the label and the caret in line with the text.
    void refresh();

    const EditBoxPreset& look_ = defaultUiPreset().editbox;
    EditBoxStyle style_;
    SceneNode* caretNode_ = nullptr;
    UiQuad caretQuad_;

    std::u16string text_;
    std::size_t caret_ = 0;
    std::size_t maxLength_ = std::u16string::npos;
    CaseMode caseMode_ = CaseMode::Keep;
    bool readOnly_ = false;
    bool caretVisible_ = true;
};

} // namespace ferrovane
