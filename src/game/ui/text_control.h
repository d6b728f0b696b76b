#pragma once

#include "game/ui/element.h"

namespace ferrovane {

/// A control made of a skin and a line of text, both of which show its state.
class UiTextControl : public UiControl {
public:
    void setEnabled(bool on) override;
    /// False also when it has the focus already, so that its sound is heard once.
    bool setFocus(bool audible) override;

protected:
    enum class Look { Plain, Focused, Pressed };

    /// The widget's own section of its preset.
    virtual const ControlPreset& controlPreset() const = 0;

    /// Replaces the label by one in the preset's font and plain colour.
    void buildLabel(std::u16string_view text, UiRect rect, float fontSize, AlignH alignH, AlignV alignV);
    void show(Look look);
    Look restingLook() const { return isFocused() ? Look::Focused : Look::Plain; }
    /// An empty name is silence.
    static void playSound(std::string_view name);

    UiSkin& skin() { return skin_; }
    /// Null for a button without a caption.
    UiLabel* textLabel() const { return textLabel_; }

private:
    void setTextColour(Colour32 colour);

    UiSkin skin_;
    UiLabel* textLabel_ = nullptr;
};

/// A control that is pressed and released: with the left mouse button over it, or with the enter keys
/// while it has the focus. It posts Press, Release and, when the release counts, Click.
class UiPushControl : public UiTextControl {
public:
    bool blur() override;
    void handleKeyDown(Key key) override;
    void handleKeyUp(Key key) override;

protected:
    /// Whether the key, in the place where it is, means this control.
    bool isAimedAt(Key key) const;
    /// Whether the release that ends a press is a click.
    virtual bool completesClick(Key key) const = 0;
    virtual void onClick() = 0;

private:
    bool pressed_ = false;
};

} // namespace ferrovane
