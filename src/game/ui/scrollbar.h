#pragma once

#include "game/ui/element.h"

namespace ferrovane {

class UiScrollbar;

struct ScrollbarStyle {
    /// Keeps the background and the thumb inside the track's frame, which is drawn either way.
    bool frame = false;
    /// The bar rises from its position, with its lowest value at the bottom.
    bool vertical = false;
    bool thumbCaption = false;
};

/// As thick as its preset says; its values run from 0 to 100 in steps of 1.
UiScrollbar& createScrollbar(std::u16string_view title, Vec2 position, float length, UiElement* parent,
                             ScrollbarStyle style, std::string_view preset = {});

/// A slider between two arrows. Whatever the player does to it posts ValueChanged with the value.
class UiScrollbar final : public UiControl {
public:
    static constexpr ClassId kClassId = ClassId::UiScrollbar;

    unsigned value() const { return value_; }
    /// A value above the range changes nothing.
    void setScrollbarValue(unsigned value, bool notify = false);
    void increment();
    void decrement();

    /// The highest value.
    unsigned range() const { return range_; }
    /// Lowers a value that is above it, with no event.
    void setRange(unsigned range);
    void setStep(unsigned step);
    /// The thumb's length; 0 makes it square.
    void setThumbSize(float size);
    void setScrollbarThumbText(std::u16string_view text);

    void setEnabled(bool on) override;
    bool setFocus(bool audible) override;
    bool blur() override;
    void onEvent(const HostEvent& event) override;
    void handleUpdate() override;

private:
    friend UiScrollbar& createScrollbar(std::u16string_view, Vec2, float, UiElement*, ScrollbarStyle,
                                        std::string_view);

    enum class Held { Nothing, Down, Up, Thumb };

    void layout() override;
    void buildButtons();
    void drawTrack();
    void standUpright();
    void placeThumb();
    Held buttonOf(ObjectHandle source) const;
    void stepFor(Held arrow);
    void followPointer();
    void repeatHeldArrow();

    ScrollbarStyle style_;
    UiSkin skin_;
    UiButton* downButton_ = nullptr;
    UiButton* upButton_ = nullptr;
    UiButton* thumb_ = nullptr;

    unsigned range_ = 100;
    unsigned value_ = 0;
    unsigned step_ = 1;
    float trackStart_ = 0; ///< the thumb's x at value 0
    float travel_ = 0;     ///< how much further it is at the highest value; never negative
    float thumbSize_ = 0;
    std::u16string thumbText_;

    Held held_ = Held::Nothing;
    double pressTime_ = 0;
    double lastRepeat_ = 0;
};

} // namespace ferrovane
