/*
 * Steps an effect list by hand and checks where slides and scales put their elements, and who is
 * told when they end. A finished effect is reported at the start of the following step, to its own
 * target or, without one, to the owner. Target records the tags it receives and can run one
 * callback from inside a report.
 */
#include "game/ui/effects.h"
#include "game/ui/image.h"
#include "ui_test.h"

namespace ferrovane {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Target final : EffectTarget {
    void onEffectDone(UiElement&, int tag) override
    {
        tags.push_back(tag);
        // The callback is taken out before it runs, so it runs for one report only.
        if (then)
            std::exchange(then, {})();
    }

    std::vector<int> tags;
    std::function<void()> then;
};

class Tweens : public UiTest {
protected:
    void slide(UiElement& element, int tag, EffectTarget* target, Vec2 from = {0, -600})
    {
        effects.add(std::make_unique<SlideEffect>(0.5f, element, tag, from, target, Vec2{}));
    }
    void step(float dt)
    {
        // Reporting comes before advancing, which is why an effect's end is heard of one step
        // later.
        effects.reportFinished(owner);
        effects.advance(dt);
    }

    UiElement& window = createWindow({}, {7, 7, 100, 100}, nullptr);
    Target owner;
    Target screen;
    EffectList effects;
};

TEST_F(Tweens, ASlideEndsOnItsPointAndIsReportedOnceInTheNextFrame)
{
    const float depth = window.getPosition().z;
    slide(window, 1, &screen);
    step(0.25f);
    EXPECT_EQ(window.getPosition(), (Vec3{0, -300, depth}));

    // The first slide is still running, so this one is ignored: 0.25 + 0.3 passes the 0.5 seconds,
    // the window has arrived and a single tag follows.
    slide(window, 1, &screen);
    step(0.3f);
    EXPECT_EQ(placeOf(window), Vec2{});
    EXPECT_THAT(screen.tags, IsEmpty());
    step(1);
    step(1);
    EXPECT_THAT(screen.tags, ElementsAre(1));
}

TEST_F(Tweens, ASlideOfNoDistanceMovesNothingAndWithoutATargetTellsTheOwner)
{
    // Start and end are equal, so the slide counts as finished at once. The window stays at (7, 7)
    // instead of jumping to the end point.
    slide(window, 4, nullptr, {});
    step(0);
    EXPECT_EQ(placeOf(window), (Vec2{7, 7}));
    EXPECT_THAT(owner.tags, ElementsAre(4));
}

TEST_F(Tweens, AScaleKeepsItsCentre)
{
    UiImage& picture = createImage({}, {}, nullptr, "ui/level001");
    // Halfway from 250 to 200 is 225. At 200 the corner lies 100 before the centre, at (1056, 43).
    effects.add(std::make_unique<ScaleEffect>(250.f, 200.f, 0.25f, 2, picture, &screen, Vec2{1156, 143}));
    step(0.125f);
    EXPECT_EQ(picture.getSize(), (Vec2{225, 225}));
    step(0.2f);
    EXPECT_EQ(rectOf(quadsOf(picture)[0]).width, 200);
    EXPECT_EQ(placeOf(picture), (Vec2{1056, 43}));
}

TEST_F(Tweens, NothingThatIsGoneIsTouched)
{
    UiElement& doomed = createWindow({}, {}, &window);
    auto leaving = std::make_unique<Target>();
    slide(doomed, 1, &screen);
    slide(window, 2, &screen);
    slide(window, 3, leaving.get());
    doomed.destroyElement();
    // Runs while the finished slides are being reported: it removes a target whose own report is
    // still due and adds a slide to the list. That new slide brings the second 2, and tags 1 and 3
    // reach nobody.
    screen.then = [&] {
        effects.drop(*leaving);
        leaving.reset();
        slide(window, 2, &screen);
    };

    for (int frame = 0; frame < 3; ++frame)
        step(1);
    EXPECT_THAT(screen.tags, ElementsAre(2, 2));
    EXPECT_THAT(owner.tags, IsEmpty());
    EXPECT_EQ(effects.size(), 0u);
}

} // namespace
} // namespace ferrovane
