/*
 * Runs a scrollbar of two arrow buttons and a thumb on a track, with an unsigned value between 0
 * and a range. It is laid out along x, and a vertical bar is then turned as a whole, so sizes and
 * travel are worked out for one direction. Button events record which part is held, and each
 * update then drags the thumb or repeats the arrow. Stepping, dragging and range changes all go
 * through setScrollbarValue(), which moves the thumb and can post an event.
 */
#include "game/ui/scrollbar.h"

#include "base/asked_names.h"
#include "game/ui/button.h"

#include <algorithm>

namespace ferrovane {
namespace {

constexpr double kRepeatDelaySeconds = 0.5;
constexpr double kRepeatsPerSecond = 40;

} // namespace

UiScrollbar& createScrollbar(std::u16string_view title, Vec2 position, float length, UiElement* parent,
                             ScrollbarStyle style, std::string_view preset)
{
    auto& bar = UiScrollbar::buildElementNodes<UiScrollbar>();
    bar.style_ = style;
    // The height of 0 is a placeholder that layout() replaces with the preset's.
    bar.assemble(title, {position.x, position.y, length, 0}, parent, preset);
    return bar;
}

void UiScrollbar::layout()
{
    const ScrollbarPreset& look = preset().scrollbar;
    setHeight(look.height);
    // Zero means that no size was set, and the thumb becomes square.
    if (thumbSize_ == 0)
        thumbSize_ = look.height;

    // The order matters: drawTrack() works out the start and travel that placeThumb() uses, and
    // placeThumb() moves a button that must already exist.
    buildButtons();
    drawTrack();
    placeThumb();
    if (style_.vertical)
        standUpright();
}

void UiScrollbar::buildButtons()
{
    for (UiButton** button : {&downButton_, &upButton_, &thumb_})
        destroyChildElement(*button);
    // A hold belonged to a button that is now gone, and its release could no longer be matched.
    held_ = Held::Nothing;

    const ScrollbarPreset& look = preset().scrollbar;
    const float side = look.height;
    const ButtonStyle arrowStyle{.frame = look.arrowsHaveFrame, .body = true};
    downButton_ = &createButton(u"BTN_DOWN", {0, 0, side, side}, this, arrowStyle);
    downButton_->setSkin(look.arrowFrame, askedTexture("ui/base/scrlb_down"));
    upButton_ = &createButton(u"BTN_UP", {getSize().x - side, 0, side, side}, this, arrowStyle);
    upButton_->setSkin(look.arrowFrame, askedTexture("ui/base/scrlb_up"));

    const ButtonStyle thumbStyle{.frame = look.thumbHasFrame, .caption = style_.thumbCaption, .body = true};
    thumb_ = &createButton(thumbText_.empty() ? u"BTN_SCROLL" : thumbText_, {0, 0, thumbSize_, side}, this,
                           thumbStyle);
    thumb_->setSkin(look.thumbFrame, askedTexture("ui/base/scrlb_btn"));
}

void UiScrollbar::drawTrack()
{
    const ScrollbarPreset& look = preset().scrollbar;
    // A copy, so that the bar's preset keeps its own textures: the edge widths come from that
    // preset, the pictures from "default".
    UiFrame frame = look.frame;
    frame.textures = defaultUiPreset().scrollbar.frame.textures;

    // A bar 300 long and 48 high has a track of 204 from x 48. Frame edges of 3 leave 198 from x
    // 51, and a thumb of 48 can then travel 150.
    const UiRect track{look.height, 0, getSize().x - 2 * look.height, look.height};
    const UiRect inner = frame.inside(track, style_.frame);
    skin_.drawFrame(dataNode(), track, frame);
    skin_.drawPart(UiSkin::Part::Body, dataNode(), inner, askedTexture("ui/base/scrlb_bgr"));
    trackStart_ = inner.x;
    travel_ = std::max(0.0f, inner.width - thumbSize_);
}

// A quarter turn about the bar's own corner, which in the nodes' space is the UI's top left.
void UiScrollbar::standUpright()
{
    const Vec2 centre = uiCentre();
    const Vec3 corner{-centre.x, centre.y, 0};
    transformOfNode(&rotNode())
        ->setMatrix(makeTranslation(-corner) * makeRotationZ(kPi / 2) * makeTranslation(corner));
}

void UiScrollbar::placeThumb()
{
    // An empty range puts the thumb at the start and avoids a division by zero. A value of 25 in a
    // range of 100 with a travel of 150 puts it 37.5 along.
    const float share = range_ > 0 ? static_cast<float>(value_) / static_cast<float>(range_) : 0;
    thumb_->moveTo({trackStart_ + share * travel_, 0});
}

void UiScrollbar::setScrollbarValue(unsigned value, bool notify)
{
    // A value beyond the range is refused, not clamped, so callers limit it first. An unchanged
    // value is still placed and posted.
    if (value > range_)
        return;
    value_ = value;
    placeThumb();
    if (notify)
        post(HostEventType::ValueChanged, static_cast<int>(value));
}

void UiScrollbar::increment()
{
    // Adding no more than what is left lands exactly on the end: 95 with a step of 10 in a range
    // of 100 gives 100. The limit in decrement() likewise stops the unsigned value from wrapping
    // below 0.
    setScrollbarValue(value_ + std::min(step_, range_ - value_), true);
}

void UiScrollbar::decrement()
{
    setScrollbarValue(value_ - std::min(step_, value_), true);
}

void UiScrollbar::setRange(unsigned range)
{
    // Stored first, because setScrollbarValue() checks against it.
    range_ = range;
    setScrollbarValue(std::min(value_, range));
}

void UiScrollbar::setStep(unsigned step)
{
    // followPointer() divides by the step, so it must not be 0.
    step_ = std::max(step, 1u);
}

void UiScrollbar::setThumbSize(float size)
{
    thumbSize_ = size;
    layout();
}

void UiScrollbar::setScrollbarThumbText(std::u16string_view text)
{
    // Kept so that buildButtons() can label the next thumb.
    thumbText_ = text;
    thumb_->setTitle(text);
}

void UiScrollbar::setEnabled(bool on)
{
    skin_.showEnabled(on, preset().scrollbar.disableColour);
    UiControl::setEnabled(on);
}

bool UiScrollbar::setFocus(bool audible)
{
    if (!UiControl::setFocus(audible))
        return false;
    skin_.setPartsSuffix(kFocusedSuffix);
    return true;
}

bool UiScrollbar::blur()
{
    if (!isFocused())
        return true;
    skin_.setPartsSuffix(kPlainSuffix);
    for (UiElement* button : childElements())
        button->blur();
    clearFocus();
    return true;
}

UiScrollbar::Held UiScrollbar::buttonOf(ObjectHandle source) const
{
    if (isSameUiElement(source, downButton_))
        return Held::Down;
    if (isSameUiElement(source, upButton_))
        return Held::Up;
    return isSameUiElement(source, thumb_) ? Held::Thumb : Held::Nothing;
}

void UiScrollbar::onEvent(const HostEvent& event)
{
    const Held button = buttonOf(event.source);
    if (button == Held::Nothing)
        return;

    if (event.type == HostEventType::Press) {
        held_ = button;
        // A press only starts the hold; the single step comes with the click.
        pressTime_ = lastRepeat_ = host().clock().now();
    } else if (event.type == HostEventType::Release) {
        held_ = Held::Nothing;
    } else if (event.type == HostEventType::Click) {
        stepFor(button);
    }
}

void UiScrollbar::stepFor(Held arrow)
{
    if (arrow == Held::Down)
        decrement();
    else if (arrow == Held::Up)
        increment();
}

void UiScrollbar::handleUpdate()
{
    UiControl::handleUpdate();
    if (held_ == Held::Thumb)
        followPointer();
    else if (held_ != Held::Nothing)
        repeatHeldArrow();
}

// The thumb's centre goes to the step that is nearest to the pointer.
void UiScrollbar::followPointer()
{
    // The thumb fills the track, and the division by the travel below would fail.
    if (travel_ == 0)
        return;

    const Vec3 mouse = hostEngine().pointer().mousePosition();
    const Vec2 local = toLocalPosition({mouse.x, mouse.y});
    const Vec3 direction = normalizeVec3(rotNode().worldMatrix().xAxis()); // its y points up
    // Projects the pointer onto the bar's own x axis, which serves lying and upright bars alike.
    // For a lying bar the axis is (1, 0) and only the local x counts.
    const float along = local.x * direction.x - local.y * direction.y - trackStart_ - thumbSize_ / 2;
    const double share = clampFloat(along / travel_, 0, 1);
    // With a step of 10 and a range of 100, a share of 0.47 gives 4.7, rounds to 5 and yields 50.
    // With a range of 95 the far end would round to 100, so the next line caps it.
    const double value = step_ * std::trunc(share * range_ / step_ + 0.5);
    setScrollbarValue(static_cast<unsigned>(std::min<double>(value, range_)), true);
}

void UiScrollbar::repeatHeldArrow()
{
    const double now = host().clock().now();
    if (now - pressTime_ < kRepeatDelaySeconds) {
        // Moving the mark along during the delay prevents a burst of steps for the time already
        // waited.
        lastRepeat_ = now;
        return;
    }

    const int steps = truncateToInt((now - lastRepeat_) * kRepeatsPerSecond);
    for (int i = 0; i < steps; ++i)
        stepFor(held_);
    // At 60 updates a second one update is worth two thirds of a step. Leaving the mark alone
    // until a whole step is due lets short updates add up; once steps are taken, the fraction left
    // over is dropped.
    if (steps > 0)
        lastRepeat_ = now;
}

} // namespace ferrovane
