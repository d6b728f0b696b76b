/*
 * Sends pointer moves, clicks and keys to windows and widgets and checks the events, the focus,
 * the look and the depth that result. The Menu tests share a window with three buttons, while the
 * Windows tests build their own. Events pile up until they are taken, so a test calls takeEvents()
 * to drop what came before the part it checks.
 */
#include "game/ui/button.h"
#include "game/ui/checkbox.h"
#include "game/ui/image.h"
#include "game/ui/label.h"
#include "ui_test.h"

namespace ferrovane {
namespace {

using enum HostEventType;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr WindowStyle kDialog{.frame = true, .titleBar = true, .body = true};
constexpr Colour32 kFocusedText{255, 181, 19, 255};
constexpr Colour32 kDisabledText{96, 96, 96, 255};

/// A window at (100, 100) with three buttons, one below the other.
class Menu : public UiTest {
protected:
    UiButton& addButton(float y) { return createButton(u"Go", {50, y, 200, 40}, &window, {.caption = true}); }

    // Must stay above the buttons, whose initialisers use it. The order of the buttons matters
    // too, as the keys walk them in the order of creation.
    UiElement& window = createWindow(u"Menu", {100, 100, 400, 300}, nullptr, kDialog);
    UiButton& first = addButton(60);
    UiButton& second = addButton(110);
    UiButton& third = addButton(160);

    // Points on the screen: the first button covers x 150 to 350 and y 160 to 200, the second y
    // 210 to 250.
    static constexpr Vec2 kOnTitle{300, 120};
    static constexpr Vec2 kOnFirst{200, 180};
    static constexpr Vec2 kOnSecond{200, 230};
};

TEST_F(Menu, AButtonShowsEachStageOfAClick)
{
    // The sounds are written before the pointer moves, because taking the focus already plays one.
    data.writeSound("ui/fcs", 1);
    data.writeSound("ui/btn_click", 1);
    move(kOnFirst);
    EXPECT_EQ(textureOf(quadsOf(first)[0]), "ui/base/btn_bgr_fcs");
    EXPECT_EQ(captionColourOf(first), kFocusedText);
    EXPECT_EQ(textureOf(quadsOf(third)[0]), "ui/base/btn_bgr");
    takeEvents();

    down(Key::MouseLeft);
    EXPECT_EQ(textureOf(quadsOf(first)[0]), "ui/base/btn_bgr_dwn");
    up(Key::MouseLeft);
    // Back to the focused look and not the plain one, for the pointer still rests on the button.
    EXPECT_EQ(textureOf(quadsOf(first)[0]), "ui/base/btn_bgr_fcs");
    EXPECT_THAT(takeEventsOf(first), ElementsAre(Press, Release, Click));
    EXPECT_EQ(playing("ui/fcs"), 1);
    EXPECT_EQ(playing("ui/btn_click"), 1);
}

TEST_F(Menu, APressThatIsDraggedAwayClicksNothing)
{
    move(kOnFirst);
    takeEvents();
    down(Key::MouseLeft);
    move(kOnSecond);
    // The held press keeps the focus on the first button. It also receives the release, but no
    // click, since the pointer is no longer over it.
    EXPECT_FALSE(second.isFocused());
    up(Key::MouseLeft);
    EXPECT_THAT(takeEventsOf(first), ElementsAre(Press, Release));

    click(kOnSecond);
    EXPECT_THAT(takeEventsOf(second), ElementsAre(Focus, Press, Release, Click));
}

TEST_F(Menu, KeysWalkTheControlsInTheOrderOfTheirCreation)
{
    // The walk wraps at both ends: Tab leads from the third button to the first, and Up from the
    // first to the third.
    const std::pair<Key, UiButton*> walk[] = {{Key::Tab, &first}, {Key::Down, &second}, {Key::Right, &third},
                                              {Key::Tab, &first}, {Key::Up, &third},    {Key::Left, &second}};
    for (const auto& [key, expected] : walk) {
        tap(key);
        for (const UiButton* button : {&first, &second, &third})
            EXPECT_EQ(button->isFocused(), button == expected) << nameOfKey(key);
    }

    takeEvents();
    // The walk ended on the second button, so the key acts there as a full click without the
    // pointer.
    tap(Key::PadEnter);
    EXPECT_THAT(takeEventsOf(second), ElementsAre(Press, Release, Click));
}

TEST_F(Menu, ADisabledButtonTakesNothingAndStaysGrey)
{
    first.setEnabled(false);
    takeEvents();
    click(kOnFirst);
    EXPECT_THAT(takeEventsOf(first), IsEmpty());

    // Losing the focus redraws a button, which must not bring back the colours of an enabled one.
    first.blur();
    EXPECT_EQ(captionColourOf(first), kDisabledText);
    EXPECT_EQ(colourOf(quadsOf(first)[0]), (Colour32{128, 128, 128, 128}));
}

TEST_F(Menu, TheTitleBarDragsTheWindow)
{
    UiElement& other = createWindow(u"Other", {900, 100, 200, 200}, nullptr, kDialog);
    move(kOnTitle);
    down(Key::MouseLeft);
    move({305, 117});
    // The pointer has gone 705 right and 97 down from the press at (300, 120), which takes the
    // window from (100, 100) to (805, 197). It is now over the other window, which still cannot
    // take the focus during the drag.
    move({1005, 217});
    EXPECT_EQ(placeOf(window), (Vec2{805, 197}));
    EXPECT_FALSE(other.setFocus(false));

    up(Key::MouseLeft);
    move({20, 20});
    EXPECT_EQ(placeOf(window), (Vec2{805, 197}));
    EXPECT_TRUE(other.setFocus(false));
}

TEST_F(Menu, APointerThatHasLeftTheTitleBarDragsNothing)
{
    // Passing over the title bar must leave no trace: the press that counts is the one on the
    // button, and the move of (10, 5) after it leaves the window alone.
    move(kOnTitle);
    move(kOnFirst);
    down(Key::MouseLeft);
    move({210, 185});
    EXPECT_EQ(placeOf(window), (Vec2{100, 100}));
}

TEST_F(Menu, AMenuThatSlidUnderARestingPointerIsClicked)
{
    move({700, 230});
    // The second button now covers x 650 to 850 and y 210 to 250, with the resting pointer inside.
    // No move follows, so the click must look for what lies under the pointer at that moment.
    window.moveTo({600, 100});
    tap(Key::MouseLeft);
    EXPECT_THAT(takeEventsOf(second), testing::Contains(Click));
}

TEST_F(Menu, AWindowInFrontTakesThePress)
{
    move(kOnFirst);
    // Covers the first button after the pointer has come to rest on it, so the element found by
    // the earlier move is out of date.
    createWindow(u"Cover", {0, 0, 800, 600}, nullptr, kDialog);
    takeEvents();
    tap(Key::MouseLeft);
    EXPECT_THAT(takeEventsOf(first), testing::Not(testing::Contains(Press)));
}

TEST_F(Menu, APictureOverAButtonHandsThePointerToItsWindow)
{
    // On the screen the picture covers y 200 to 260 and with it the whole height of the second
    // button.
    createImage({}, {0, 100, 400, 60}, &window, "ui/logo");
    // Drops any focus the window has, so that the check below can only pass through the move.
    window.blur();
    move(kOnSecond);
    EXPECT_TRUE(window.isFocused());
    EXPECT_FALSE(second.isFocused());
}

TEST_F(Menu, AButtonThatWasHiddenWhilePressedIsReleasedOnce)
{
    move(kOnFirst);
    down(Key::MouseLeft);
    window.setVisible(false);
    // Drops the press and whatever came with hiding the window. The release must still arrive, and
    // the Enter after it must add nothing.
    takeEvents();
    up(Key::MouseLeft);
    tap(Key::Enter);
    EXPECT_THAT(takeEventsOf(first), ElementsAre(Release));
}

TEST_F(Menu, AnElementMayBeDestroyedFromItsOwnEventOrWhileItHoldsThePointer)
{
    // Copied while the button lives, so that the callback can compare sources after the button is
    // gone.
    const ObjectHandle doomed = first.handle();
    onWidgetEvent = [&](const HostEvent& event) {
        if (event.source == doomed && event.type == Press)
            first.destroyElement();
    };
    // The button disappears between press and release of this click. The next click shows that the
    // input still works.
    click(kOnFirst);
    click(kOnSecond);
    EXPECT_THAT(takeEventsOf(second), testing::Contains(Click));

    move(kOnTitle);
    down(Key::MouseLeft);
    // Destroyed in the middle of a title bar drag: the move and the release that follow have no
    // window left to act on.
    window.destroyElement();
    move(kOnFirst);
    up(Key::MouseLeft);
    EXPECT_THAT(topLevelElements(), IsEmpty());
}

TEST_F(Menu, ACheckboxTogglesOnItsCaptionAndOnlyUnderThePointer)
{
    UiCheckbox& box = createCheckbox(u"Fog", {50, 220, 300, 40}, &window);
    // The box covers x 150 to 450 and y 320 to 360, so this point lies well to the right, on the
    // caption.
    click({400, 340});
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(textureOf(quadsOf(box)[1]), "ui/base/checkbox_ch_fcs");

    // Away from the box Enter changes nothing, though the box was the last thing clicked.
    move({20, 20});
    tap(Key::Enter);
    EXPECT_TRUE(box.isChecked());
    move({160, 340});
    tap(Key::Enter);
    EXPECT_FALSE(box.isChecked());
}

using Windows = UiTest;

TEST_F(Windows, AModalWindowKeepsItsSiblingsFromTheInput)
{
    UiElement& desk = createWindow({}, {0, 0, 1600, 1200}, nullptr);
    UiElement& menu = createWindow({}, {0, 0, 400, 300}, &desk, kDialog);
    UiButton& button = createButton({}, {50, 60, 200, 40}, &menu, {});
    // The last argument makes the window modal: its sibling menu gets no press, and the click at
    // (100, 80) gives the focus to the question instead. Once it is destroyed the same click
    // reaches the button.
    UiElement& question = createWindow({}, {800, 0, 400, 300}, &desk, kDialog, {}, true);
    EXPECT_TRUE(desk.hasModal());

    click({100, 80});
    EXPECT_TRUE(question.isFocused());
    EXPECT_THAT(takeEventsOf(button), testing::Not(testing::Contains(Press)));

    question.destroyElement();
    click({100, 80});
    EXPECT_THAT(takeEventsOf(button), testing::Contains(Click));
}

TEST_F(Windows, TheFocusedOneLiesInFrontWithAllThatItHolds)
{
    UiElement& a = createWindow({}, {0, 0, 400, 300}, nullptr);
    UiButton& captioned = createButton(u"x", {}, &a, {.caption = true});
    UiButton& bare = createButton({}, {}, &a, {});
    UiElement& b = createWindow({}, {0, 0, 400, 300}, nullptr);
    // A smaller z is nearer. The empty b takes one unit of depth, while a takes four, for itself,
    // two buttons and a caption: hence 11 and 11 + 4 = 15. With a in front the sums are 14 and 14
    // + 1 = 15.
    EXPECT_EQ(b.getPosition().z, 11);
    EXPECT_EQ(a.getPosition().z, 15);
    takeEvents();

    a.setFocus(false);
    EXPECT_EQ(a.getPosition().z, 14);
    EXPECT_EQ(b.getPosition().z, 15);
    // The caption takes the depth of -2 between the two buttons.
    EXPECT_EQ(captioned.getPosition().z, -1);
    EXPECT_EQ(bare.getPosition().z, -3);
    EXPECT_THAT(takeEventsOf(b), ElementsAre(Blur, Blur));
}

TEST_F(Windows, PicturesAndTextsLieInFrontOfTheControlsTheNewestFirst)
{
    UiElement& window = createWindow({}, {0, 0, 400, 300}, nullptr);
    UiButton& button = createButton({}, {0, 0, 200, 40}, &window, {});
    UiLabel& older = createLabel(u"older", {0, 50, 200, 30}, "Arial", 0, &window);
    UiImage& picture = createImage({}, {0, 100, 64, 64}, &window, "ui/logo");
    UiLabel& newer = createLabel(u"newer", {0, 200, 200, 30}, "Arial", 0, &window);
    // Focusing the button must not lift it above the pictures and texts, which the order below
    // confirms.
    move({100, 20});
    EXPECT_TRUE(button.isFocused());

    const std::vector<UiElement*> frontToBack{&newer, &picture, &older, &button};
    EXPECT_THAT(window.children(), testing::ElementsAreArray(frontToBack));
    float depth = -1;
    for (auto element = frontToBack.rbegin(); element != frontToBack.rend(); ++element, --depth)
        EXPECT_EQ((*element)->getPosition().z, depth);
}

TEST_F(Windows, ASecondLayoutReplacesTheTitleAndTheCloseButton)
{
    UiElement& window = createWindow(u"Help", {0, 0, 200, 200}, nullptr,
                                     {.frame = true, .titleBar = true, .closeButton = true});
    // The new size lays the window out again. Two children afterwards mean that the old title and
    // close button were replaced and not added to.
    window.setSize({400, 300});
    ASSERT_EQ(window.childElements().size(), 2u);
    const auto close = quadsOf(*window.childElements()[1]);
    EXPECT_TRUE(meshOfNode(close[0])->isDrawn());
    EXPECT_EQ(textureOf(close[0]), "ui/base/win_close");

    // Lies beyond the first width of 200, so only a button placed for the new width can be hit.
    // Closing hides the window without destroying it.
    click({376, 24});
    EXPECT_FALSE(window.isVisible());
}

} // namespace
} // namespace ferrovane
