/*
 * Drives a scrollbar with pointer moves, key presses and frames, and checks its value, the place
 * of its thumb and the ValueChanged events it sends. The tests share one geometry, so the expected
 * numbers follow from a travel of 618 and a range that is 100 until setRange changes it.
 */
#include "game/ui/scrollbar.h"
#include "ui_test.h"

namespace ferrovane {
namespace {

using testing::ElementsAre;

/// 768 long at (100, 900): its thumb of 48 travels from 51 to 669.
class Scrollbar : public UiTest {
protected:
    UiScrollbar& make(ScrollbarStyle style = {.frame = true, .thumbCaption = true})
    {
        return createScrollbar({}, {100, 900}, 768, &window, style);
    }
    static float thumbX(const UiScrollbar& bar) { return bar.childElements()[2]->getPosition().x; }
    std::vector<int> takeValues() { return takeParams(HostEventType::ValueChanged); }

    UiElement& window = createWindow({}, {0, 0, 1600, 1200}, nullptr);

    static constexpr Vec2 kOnDown{120, 920};
    static constexpr Vec2 kOnUp{850, 920};
    static constexpr Vec2 kOnThumb{175, 920};
};

TEST_F(Scrollbar, ArrowsStepWithinTheRange)
{
    UiScrollbar& bar = make();
    bar.setRange(8);
    bar.setStep(5);
    // The second step up would reach 10 and stops at 8, and the second one down stops at 0 instead
    // of passing it. The 9 set afterwards lies outside the range and sends no event.
    for (const Vec2 arrow : {kOnUp, kOnUp, kOnDown, kOnDown})
        click(arrow);
    bar.setScrollbarValue(9, true);
    bar.setScrollbarValue(4, true);
    EXPECT_THAT(takeValues(), ElementsAre(5, 8, 3, 0, 4));
    EXPECT_EQ(thumbX(bar), 360);
}

TEST_F(Scrollbar, AHeldArrowRepeatsEverySecondFrameAfterHalfASecond)
{
    const UiScrollbar& bar = make();
    move(kOnUp);
    down(Key::MouseLeft);
    frames(28);
    EXPECT_EQ(bar.value(), 0u);
    frames(12);
    const unsigned before = bar.value();
    frames(60);
    EXPECT_EQ(bar.value(), before + 30);

    up(Key::MouseLeft);
    frames(60);
    // Letting go adds one step, as a plain click does, and the repeating ends with it.
    EXPECT_EQ(bar.value(), before + 31);
}

TEST_F(Scrollbar, ADraggedThumbTakesTheNearestStepAndStopsAtTheEnds)
{
    UiScrollbar& bar = make();
    bar.setStep(5);
    window.blur();
    move(kOnThumb);
    down(Key::MouseLeft);
    // The grab is at 175, so 503 lies 328 along the travel of 618, which is 53.1 of 100 and rounds
    // to 55; 497 gives 52.1 and so 50.
    const std::pair<float, unsigned> stops[] = {{484, 50}, {497, 50}, {503, 55}, {1500, 100}, {0, 0}};
    for (const auto& [x, value] : stops) {
        move({x, 300});
        EXPECT_EQ(bar.value(), value) << x;
    }
    up(Key::MouseLeft);
    move({484, 920});
    EXPECT_EQ(bar.value(), 0u);
}

TEST_F(Scrollbar, AnUprightOneRisesFromItsPosition)
{
    const UiScrollbar& bar = make({.frame = true, .vertical = true});
    click({124, 150});
    EXPECT_EQ(bar.value(), 1u);

    move({124, 820});
    down(Key::MouseLeft);
    move({124, 900 - 384});
    EXPECT_EQ(bar.value(), 50u);
}

TEST_F(Scrollbar, WithNoRangeOrNoRoomTheThumbStaysAtTheStart)
{
    UiScrollbar& bar = make();
    const auto drag = [&] {
        move(kOnThumb);
        down(Key::MouseLeft);
        move({700, 920});
        up(Key::MouseLeft);
    };
    bar.setScrollbarValue(70);
    bar.setRange(0);
    drag();
    EXPECT_EQ(bar.value(), 0u);
    EXPECT_EQ(thumbX(bar), 51);

    bar.setRange(10);
    // The arrows leave 768 - 2 * 51 = 666 between them, so a thumb of 700 has nowhere to go.
    bar.setThumbSize(700);
    bar.setScrollbarValue(10);
    drag();
    EXPECT_EQ(thumbX(bar), 51);
}

} // namespace
} // namespace ferrovane
