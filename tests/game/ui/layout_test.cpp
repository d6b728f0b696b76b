/*
 * Checks the geometry that widgets produce: the quads of a window, snapping to pixels, texture
 * coordinates, colours and the fill of a progress bar. Most checks read the scene's quads
 * directly, so they see what is drawn as well as what a widget reports. The last two tests cover
 * cleaning up after widgets and creating objects by class number.
 */
#include "game/ui/button.h"
#include "game/ui/checkbox.h"
#include "game/ui/edit_box.h"
#include "game/ui/factory.h"
#include "game/ui/image.h"
#include "game/ui/label.h"
#include "game/ui/progress_bar.h"
#include "game/ui/scrollbar.h"
#include "ui_test.h"

#include <limits>

namespace ferrovane {
namespace {

using testing::ElementsAre;
using Layout = UiTest;

// Compares the sum of the four differences with the tolerance, and passes the actual rectangle on
// so that a failed match shows it.
MATCHER_P4(Covers, x, y, width, height, "")
{
    const UiRect rect = UiTest::rectOf(arg);
    *result_listener << rect.x << ' ' << rect.y << ' ' << rect.width << ' ' << rect.height;
    return std::abs(rect.x - x) + std::abs(rect.y - y) + std::abs(rect.width - width) +
               std::abs(rect.height - height) <
           0.01f;
}

// The third corner, where an unturned and untiled picture has (1, 1).
Vec2 farTexCoord(const SceneNode* quad)
{
    return meshOfNode(quad)->subset(0)->geometry()->lockTexCoords()[2];
}

TEST_F(Layout, AWindowIsAFrameATitleBarAndABody)
{
    // The width is cut to 400, which puts the right edge at 392. The title bar takes 32 below the
    // 8 of the frame, so the body starts at 40 and has 300 - 40 - 8 = 252 left.
    const UiElement& window =
        createWindow(u"Help", {0, 0, 400.9f, 300}, nullptr, {.frame = true, .titleBar = true, .body = true});
    EXPECT_THAT(quadsOf(window),
                ElementsAre(Covers(0, 8, 8, 284), Covers(392, 8, 8, 284), Covers(8, 0, 384, 8),
                            Covers(8, 292, 384, 8), Covers(0, 0, 8, 8), Covers(392, 0, 8, 8),
                            Covers(0, 292, 8, 8), Covers(392, 292, 8, 8), Covers(8, 8, 384, 32),
                            Covers(8, 40, 384, 252)));
    EXPECT_EQ(textureOf(quadsOf(window)[5]), "ui/base/win_cr_tr_fcs");

    const auto& title = static_cast<const UiLabel&>(*window.childElements()[0]);
    EXPECT_EQ(placeOf(title), (Vec2{16, 8}));
    EXPECT_EQ(title.textRecord().fontSize, 32);
}

TEST_F(Layout, PositionsSnapToPixelsAndFollowAChangeOfThePicture)
{
    // At half size one pixel is two units: -11 becomes -5.5 pixels and lands on -12, and 10.9
    // becomes 5.45 and lands on 10. The scene's y points up, hence -10. Only the drawing snaps,
    // and the window keeps its exact position.
    resizePicture(800, 600);
    UiElement& window = createWindow({}, {-11, 10.9f, 0, 0}, nullptr);
    const UiLabel& label = createLabel(u"x", {0, 0, 100, 20}, "Arial", 0, &window);
    const auto drawnAt = [&] { return findNode("QX4_UI_TRANSFORM_TRANS")->worldMatrix().translation(); };
    EXPECT_EQ(drawnAt(), (Vec3{-12, -10, 12}));
    EXPECT_EQ(placeOf(window), (Vec2{-11, 10.9f}));

    // At full size a pixel is one unit, so 10.9 now lands on 11. The label's text must be built
    // anew for the new size as well.
    resizePicture(1600, 1200);
    frames(1);
    EXPECT_EQ(drawnAt(), (Vec3{-11, -11, 12}));
    EXPECT_EQ(label.textRecord().builtFor, (DisplayState{1600, 1200}));
}

TEST_F(Layout, AnImageTilesStretchesAndTurns)
{
    data.writeTexture("tile", 64, 256);
    // Tiling repeats along the width only: 300 / 64 = 4.6875, while the height stays stretched to
    // 1.
    EXPECT_EQ(farTexCoord(quadsOf(createImage({}, {0, 0, 300, 200}, nullptr, "tile", true))[0]),
              (Vec2{4.6875f, 1}));

    UiImage& image = createImage({}, {0, 0, 300, 200}, nullptr, "tile");
    const SceneNode* quad = quadsOf(image)[0];
    EXPECT_EQ(farTexCoord(quad), (Vec2{1, 1}));
    // A quarter turn about the picture's middle takes (1, 1) to (0, 1), within the rounding of the
    // sine and cosine.
    image.rotateImageUv(kPi / 2);
    EXPECT_NEAR(farTexCoord(quad).x, 0, 1e-6);
    EXPECT_NEAR(farTexCoord(quad).y, 1, 1e-6);
}

TEST_F(Layout, AnImageTakesUpItsColourAgainWhenEnabled)
{
    constexpr Colour32 kRed{255, 0, 0, 255};
    UiImage& image = createImage({}, {0, 0, 30, 30}, nullptr, "marker");
    image.setEnabled(false);
    // Set while disabled, the colour is kept but stays hidden behind the grey until the image is
    // enabled.
    image.setColour(kRed);
    EXPECT_EQ(colourOf(quadsOf(image)[0]), (Colour32{128, 128, 128, 255}));
    image.setEnabled(true);
    EXPECT_EQ(colourOf(quadsOf(image)[0]), kRed);
}

TEST_F(Layout, AProgressBarShowsItsLastValidFraction)
{
    UiProgressBar& bar =
        createProgressBar({}, {0, 0, 200, 50}, nullptr, {.frame = true, .percentage = true, .body = true});
    // Only 0.25 lies between 0 and 1. The others, NaN included, are ignored, so the fill stays at
    // a quarter of the 184 inside the frame, which is 46.
    for (const float fraction : {0.25f, 1.5f, -0.1f, std::numeric_limits<float>::quiet_NaN()})
        bar.setProgress(fraction);
    EXPECT_THAT(quadsOf(bar).back(), Covers(8, 8, 46, 34));
    EXPECT_THAT(labels(), ElementsAre("25%"));

    // Zero is valid: the text follows, and the fill is not drawn at all.
    bar.setProgress(0);
    EXPECT_FALSE(meshOfNode(quadsOf(bar).back())->isDrawn());
    EXPECT_THAT(labels(), ElementsAre("0%"));
}

TEST_F(Layout, AWindowFullOfWidgetsLeavesNothingBehind)
{
    // A frame runs before the first count and after the last window, so that both counts are taken
    // in the same settled state.
    frames(1);
    const std::size_t before = objectCount();
    for (int round = 0; round < 20; ++round) {
        UiElement& window = createWindow(u"All", {0, 0, 900, 900}, nullptr, {true, true, true, true});
        createLabel(u"label", {0, 50, 200, 30}, "Arial", 0, &window).setText({});
        // The setters in these lines replace parts of fresh widgets, so the count would also
        // reveal a replaced part that stays behind.
        createImage({}, {0, 100, 64, 64}, &window, "ui/logo").setEffect("icon2");
        createProgressBar({}, {0, 200, 200, 50}, &window, {true, true, true}).setProgress(0.5f);
        createButton(u"button", {0, 300, 200, 50}, &window, {true, true, true}).setBodyTexture("other");
        createCheckbox(u"box", {0, 400, 200, 40}, &window);
        createScrollbar({}, {0, 500}, 768, &window, {.thumbCaption = true}).setThumbSize(200);
        createEditBox(u"edit", {0, 600, 200, 48}, &window, {true, true});
        window.setSize({1000, 1000});
        frames(1);
        window.destroyElement();
    }
    frames(1);
    EXPECT_EQ(objectCount(), before);
    EXPECT_THAT(labels(), testing::IsEmpty());
}

TEST_F(Layout, TheFactoryComparesWholeClassNumbers)
{
    // 0x181 differs from a valid number only in its low byte, and 0x980 lies one step past the
    // last one.
    EXPECT_EQ(createUiObject(0x181), nullptr);
    EXPECT_EQ(createUiObject(0x980), nullptr);
    for (int classNumber = 0x180; classNumber <= 0x880; classNumber += 0x100) {
        ModuleObject* object = createUiObject(classNumber);
        EXPECT_NE(object, nullptr);
        destroyUiObject(classNumber, object);
        // Destroying null must be harmless for the class numbers in this range.
        destroyUiObject(classNumber, nullptr);
    }
}

} // namespace
} // namespace ferrovane
