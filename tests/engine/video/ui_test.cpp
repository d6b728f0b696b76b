/*
 * Draws UI elements off screen and checks the pixels: the edges of quads, their order in depth,
 * blending, pulsing colours, text and screenshots. Positions are in UI units from the top left,
 * four to a pixel. Where a result depends on time or on rebuilt text, a test runs frames before
 * draw().
 */
#include "engine/video/picture_test.h"
#include "game/ui/image.h"
#include "game/ui/label.h"

namespace ferrovane {
namespace {

using namespace std::chrono_literals;

class UiPicture : public PictureTest {
protected:
    UiPicture()
    {
        data.writeTexture("red", 8, 8, kRed);
        data.writeTexture("green", 8, 8, kGreen);
        data.writeTexture("white", 8, 8, kWhite);
    }
};

TEST_F(UiPicture, AQuadCoversExactlyItsPixelsAndATextureThatFitsDoesNotWrapAround)
{
    // Red, green; blue, white. It is too large to repeat on the quad.
    engine::MadeTexture& quarters = engine.textures().make("quarters");
    quarters = {{2, 2, {kRed, kGreen, kBlue, kWhite}}, 1};
    // The expected colours are those of the made texture of the same name, not of this file.
    data.writeTexture("quarters", 512, 512);
    createImage(u"", {400, 200, 80, 40}, nullptr, "quarters", true);
    frame();
    draw();
    // 80 x 40 units from (400, 200) are the pixels 100 to 119 by 50 to 59. The corners are checked
    // because wrapped filtering would mix in the colour from the opposite side there.
    EXPECT_EQ(countPixels([](Colour32 colour) { return colour != kBlack; }), 20 * 10);
    EXPECT_EQ(pixel(100, 50), kRed);
    EXPECT_EQ(pixel(119, 50), kGreen);
    EXPECT_EQ(pixel(100, 59), kBlue);
    EXPECT_EQ(pixel(119, 59), kWhite);
}

TEST_F(UiPicture, TheNearestElementIsOnTopAndAllLieOverTheWorld)
{
    addCamera("ob:cam");
    addBox("ms:wall", {-500, -500, 40}, {500, 500, 50});
    UiImage& red = createImage(u"", {0, 0, 800, 800}, nullptr, "red");
    UiImage& green = createImage(u"", {400, 400, 800, 800}, nullptr, "green");
    // The smaller z is nearer. Pixel (150, 150) is the point (600, 600), where both overlap; (50,
    // 50) lies on red alone. Neither shows the wall.
    for (const auto& [front, back] : {std::pair{&red, &green}, {&green, &red}}) {
        front->setPosition({front->getPosition().x, front->getPosition().y, 1});
        back->setPosition({back->getPosition().x, back->getPosition().y, 2});
        draw();
        EXPECT_EQ(pixel(150, 150), front == &red ? kRed : kGreen);
        EXPECT_EQ(pixel(50, 50), kRed);
    }

    green.setColour({255, 255, 255, 128});
    draw();
    // After the loop green is in front. At alpha 128 it adds 128 of green and leaves 255 - 128 =
    // 127 of red.
    EXPECT_THAT(pixel(150, 150), IsAbout(127, 128, 0));
    green.setVisible(false);
    draw();
    EXPECT_EQ(pixel(150, 150), kRed);
}

TEST_F(UiPicture, AColourPulsesWithTheEnginesTime)
{
    createImage(u"", {0, 0, 1600, 1200}, nullptr, "white").pulse(kRed);
    run(0.25s);
    draw();
    // A quarter of a second in, the pulse is at its full colour; at three quarters, checked below,
    // it is at black.
    EXPECT_THAT(pixel(9, 9), IsAbout(255, 0, 0));
    run(0.5s);
    draw();
    EXPECT_THAT(pixel(9, 9), IsAbout(0, 0, 0));
}

TEST_F(UiPicture, TextIsEquallySharpEverywhereAndOnlyLightTextHasARim)
{
    UiImage& paper = createImage(u"", {0, 0, 1600, 1200}, nullptr, "white");
    UiLabel& label = createLabel(u"Signal", {100, 100, 800, 200}, "Arial", 120, &paper);
    // Counts the pixels of each colour. Paper white is left out, and so is black, which may show
    // at the edge once the paper moves.
    const auto shades = [this] {
        frame();
        draw();
        std::map<std::uint32_t, int> counts;
        for (const Colour32 colour : picture.pixels)
            if (colour != kWhite && colour != kBlack)
                ++counts[colour.word()];
        return counts;
    };

    label.setTextColour(kBlue);
    const auto resting = shades();
    EXPECT_GT(resting.at(kBlue.word()), 100);
    // Mixing blue with white keeps the blue channel full, so a lower value would betray a dark
    // rim.
    EXPECT_EQ(countPixels([](Colour32 colour) { return colour.blue < 254; }), 0);
    // Shifts paper and label by 0.325 and 0.725 of a pixel. Equal counts show that the glyphs
    // still sit on whole pixels.
    paper.setPosition({1.3f, 2.9f, paper.getPosition().z});
    EXPECT_EQ(shades(), resting);

    label.setTextColour(kWhite);
    shades();
    // White text on white paper shows nothing but its rim.
    EXPECT_GT(countPixels([](Colour32 colour) { return colour.red > 0 && colour.red < 150; }), 100);
}

TEST_F(UiPicture, AScreenshotIsThePictureAsAPng)
{
    createImage(u"", {0, 0, 1600, 600}, nullptr, "red");
    // Saved below the data's textures folder, so that the texture loader can read it back.
    play("screenshot " + (data / "textures/shot.png").string());
    draw();
    EXPECT_EQ(pixel(0, 0), kRed);
    EXPECT_TRUE(engine.textures().load("shot").value().pixels == picture.pixels);

    // The folder does not exist; the error comes back as text.
    EXPECT_THAT(device.screenshot(data / "nowhere/shot.png"),
                testing::Optional(testing::HasSubstr("cannot write")));
}

} // namespace
} // namespace ferrovane
