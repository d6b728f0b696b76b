/*
 * Checks text from its measuring to the pixels: line breaking and alignment, the quads built into
 * a mesh, the glyph atlas they take their picture from, and the labels that a script can find.
 * TextDesc goes in; layOutText() places glyphs, and buildText() writes four vertices for each
 * glyph into a node's mesh. Texts share one atlas, so building one can move the glyphs of another,
 * whose texture coordinates must follow. Expected numbers come from the font's own units.
 */
#include "engine/scene/mesh.h"
#include "engine/services/text/layout.h"
#include "support/test_host.h"

#include <gmock/gmock.h>

#include <limits>

namespace ferrovane::engine {
namespace {

// By Arial's metrics an em is 2048 units and a line 2355; a digit is 1139 wide and a blank 569.
constexpr float kLine = 47.1f;
// The font size is the height of a line, so at 47.1 one font unit is 47.1 / 2355 = 0.02 UI units,
// and a digit is 1139 x 0.02 = 22.78 wide.
constexpr float kDigit = 22.78f;
constexpr float kBlank = 11.38f;
// How far the pen lies below the top of its line.
constexpr float kBaseline = 37.75f;
constexpr float kClose = 0.05f;

// By default the box is so large that nothing wraps for lack of room.
TextDesc textOf(std::u16string text, float boxWidth = FLT_MAX, float boxHeight = FLT_MAX)
{
    return {.text = std::move(text),
            .font = "Arial",
            .fontSize = kLine,
            .boxWidth = boxWidth,
            .boxHeight = boxHeight,
            .alignV = AlignV::Top,
            .wraps = true};
}

class Text : public testing::Test, public test::TestHost {
protected:
    /// A text whose box has its bottom left corner that far from the picture's centre.
    Node& show(const TextDesc& desc, Vec3 origin = {})
    {
        SceneNode& place = addTransform("place", makeTranslation(origin), &engine.scene().uiRoot());
        auto& node = static_cast<Node&>(addNode("text", ClassId::Mesh, &place));
        engine.text().buildText(desc, *node.carried<MeshObject>(), nullptr);
        return node;
    }

    static const Vertices& verticesOf(const Node& node)
    {
        // The glyphs of a text lie in one subset, in reading order, four vertices to a glyph.
        return node.carried<MeshObject>()->subset(0)->geometry()->vertices();
    }

    // Looked up at each call, after any rebuilding of the atlas.
    const Image& atlas() { return engine.textures().findMade(Typesetter::kGlyphTexture)->image; }

    /// The coverage that the text's first glyph takes from the atlas.
    std::vector<int> inkOf(const Node& node)
    {
        // Turns a texture coordinate into a texel index. The width serves for both axes, so this
        // needs a square atlas.
        const auto texel = [&](float share) {
            return std::lround(share * static_cast<float>(atlas().width));
        };
        const std::vector<Vec2>& corners = verticesOf(node).texCoords;
        std::vector<int> ink;
        // Vertices 0 and 2 are opposite corners of the first glyph's quad.
        for (long y = texel(corners[0].y); y < texel(corners[2].y); ++y)
            for (long x = texel(corners[0].x); x < texel(corners[2].x); ++x)
                ink.push_back(atlas().pixels[y * atlas().width + x].alpha);
        return ink;
    }
};

TEST_F(Text, IsMeasuredByTheFontsOwnMetrics)
{
    TextRenderer& text = engine.text();
    // The box is 1 unit wide, yet the caret is measured as if on one line: three characters are
    // "20 ".
    EXPECT_NEAR(text.caretX(textOf(u"20 48", 1), 3), 2 * kDigit + kBlank, kClose);
    // A count of 0 stands for the whole text, and one past the end, as the 99 below, is cut to the
    // length.
    EXPECT_NEAR(text.caretX(textOf(u"20 48", 1), 0), 4 * kDigit + kBlank, kClose);
    EXPECT_EQ(text.caretX(textOf(u"20"), 99), text.caretX(textOf(u"20"), 2));

    TextDesc heavy = textOf(u"b");
    heavy.font = "ARIAL black";
    EXPECT_NEAR(text.caretX(heavy, 0), 25.02f, kClose); // 1251 units in the bold face, 1139 in the regular
}

TEST_F(Text, WrapsAtBlanksAndLineFeeds)
{
    // For a box 110 wide. "00 00" takes 102.5 and fits; "00 000" would take 125.3 and breaks.
    // Blanks at a break or at the end add no width. Seven digits without a blank take 159.5 and
    // stick out unbroken. A final line feed opens one more, empty line, which makes four.
    const struct {
        std::u16string text;
        int lines;
        float width;
    } cases[] = {
        {u"", 0, 0},
        {u"00 00", 1, 4 * kDigit + kBlank},
        {u"00 000", 2, 3 * kDigit},
        {u"00     00   ", 2, 2 * kDigit},
        {u"0000000 0", 2, 7 * kDigit},
        {u"0\r\n\r\n0\n", 4, kDigit},
    };
    for (const auto& [text, lines, width] : cases) {
        const Vec2 size = engine.text().measure(textOf(text, 110, 10));
        EXPECT_NEAR(size.x, width, kClose) << testing::PrintToString(text);
        EXPECT_NEAR(size.y, lines * kLine, kClose) << testing::PrintToString(text);
    }
}

TEST(TextLayout, AlignsInItsBox)
{
    // "0 0" wraps onto the first line of a box of 100 x 200, and "000" stands on the second.
    constexpr float kSlack = 100 - 2 * kDigit - kBlank;
    // Where the second digit stands when the line starts at the left edge: 34.16. The slack above
    // is 100 - 56.94 = 43.06.
    constexpr float kSecond = kDigit + kBlank;
    // Heights count upwards from the bottom of the box. Fit widens the blank until the second
    // digit ends at 100, but leaves the last line at the left; vertically it puts the first line
    // at the top and the last at the bottom.
    const struct {
        AlignH horizontal;
        AlignV vertical;
        float secondDigit, lastLine, firstTop, lastTop;
    } cases[] = {
        {AlignH::Left, AlignV::Top, kSecond, 0, 200, 200 - kLine},
        {AlignH::Right, AlignV::Bottom, kSecond + kSlack, 100 - 3 * kDigit, 2 * kLine, kLine},
        {AlignH::Centre, AlignV::Middle, kSecond + kSlack / 2, 50 - 1.5f * kDigit, 100 + kLine, 100},
        {AlignH::Fit, AlignV::Fit, 100 - kDigit, 0, 200, kLine},
    };
    FontLibrary fonts;
    for (const auto& expected : cases) {
        SCOPED_TRACE(static_cast<int>(expected.horizontal));
        TextDesc desc = textOf(u"0 0 000", 100, 200);
        desc.alignH = expected.horizontal;
        desc.alignV = expected.vertical;
        const std::vector<PlacedGlyph> glyphs = layOutText(desc, *fonts.find("Arial")).glyphs;
        // Blanks give no glyph, so five digits remain: index 1 is the second digit, and index 2
        // begins the second line.
        ASSERT_EQ(glyphs.size(), 5u);
        EXPECT_NEAR(glyphs[1].pen.x, expected.secondDigit, kClose);
        EXPECT_NEAR(glyphs[2].pen.x, expected.lastLine, kClose);
        EXPECT_NEAR(glyphs[1].pen.y, expected.firstTop - kBaseline, kClose);
        EXPECT_NEAR(glyphs[2].pen.y, expected.lastTop - kBaseline, kClose);
    }
}

TEST_F(Text, PutsOneTexelOnEachPixelOfThePicture)
{
    // The second size is not 4:3, so the two axes are scaled differently.
    for (const auto& [width, height] : {std::pair{800, 600}, {1365, 767}, {3840, 2160}}) {
        engine.execute("wnd_resize " + std::to_string(width) + " " + std::to_string(height));
        const Vertices& glyphs = verticesOf(show(textOf(u"Hg")));
        // From UI units around the centre, y upwards, to pixels from the top left, y downwards.
        // The quads lie half a pixel off the grid, and the 0.5 makes up for it.
        const auto pixelOf = [&](int vertex) {
            const Vec4 at = glyphs.positions[vertex];
            return Vec2{(at.x + 800) * width / 1600 + 0.5f, (600 - at.y) * height / 1200 + 0.5f};
        };
        for (const int first : {0, 4}) {
            const Vec2 from = pixelOf(first);
            const Vec2 to = pixelOf(first + 2);
            EXPECT_NEAR(from.x, std::round(from.x), 0.01) << width;
            EXPECT_NEAR(from.y, std::round(from.y), 0.01) << width;
            // The quad is as many pixels wide as its glyph has texels in the atlas, so nothing is
            // stretched.
            EXPECT_NEAR(to.x - from.x,
                        (glyphs.texCoords[first + 2].x - glyphs.texCoords[first].x) * atlas().width, 0.01);
            EXPECT_NEAR(to.y - from.y,
                        (glyphs.texCoords[first + 2].y - glyphs.texCoords[first].y) * atlas().width, 0.01);
        }
        // A capital is 1409 units high.
        EXPECT_NEAR(pixelOf(2).y - pixelOf(0).y, 28.18 * height / 1200, 1.5) << width;
    }
}

TEST_F(Text, TheAtlasIsReusedWithoutHarmToTheTextsThatRemain)
{
    const Node& changing = show(textOf(u"0123456789"));
    const Node& lasting = show(textOf(u"Q"));
    const std::vector<int> ink = inkOf(lasting);
    const Vec2 firstPlace = verticesOf(lasting).texCoords[0];
    // Makes sure that there is ink to compare; two empty samples would be equal as well.
    ASSERT_THAT(ink, testing::Contains(255));

    TextDesc desc = textOf(u"ABCDEFGH");
    // A hundred sizes of eight letters ask for up to 800 glyph pictures, while one text uses eight
    // of them at a time.
    for (int size = 100; size < 200; ++size) {
        desc.fontSize = static_cast<float>(size);
        engine.text().buildText(desc, *changing.carried<MeshObject>(), nullptr);
    }
    EXPECT_EQ(atlas().width, 512);
    // The glyph has moved, so the lasting text's coordinates were rewritten although it was not
    // built again. Its ink must be the same in the new place.
    EXPECT_NE(verticesOf(lasting).texCoords[0], firstPlace);
    EXPECT_EQ(inkOf(lasting), ink);

    desc.fontSize = 900;
    // Even letters this large get their quads, and the other text keeps its ink.
    EXPECT_EQ(verticesOf(show(desc)).positions.size(), 8u * 4);
    EXPECT_EQ(inkOf(lasting), ink);
}

TEST_F(Text, OfImpossibleMeasuresDrawsNothing)
{
    using Limits = std::numeric_limits<float>;
    for (const float size : {-1.0f, 1e30f, Limits::infinity(), Limits::quiet_NaN()}) {
        TextDesc desc = textOf(u"a b", size, size);
        desc.fontSize = size;
        EXPECT_THAT(verticesOf(show(desc)).positions, testing::IsEmpty()) << size;
    }
    // The font size is fine here, but aligning to the right edge of such a box gives no finite
    // position.
    TextDesc lost = textOf(u"a b", -Limits::infinity());
    lost.alignH = AlignH::Right;
    EXPECT_THAT(verticesOf(show(lost)).positions, testing::IsEmpty());
}

TEST_F(Text, AScriptSeesOnlyWhatIsOnScreen)
{
    show(textOf(u"Zpět do\nmenu"));
    // The picture reaches 600 units up from its centre, so this text lies above it.
    show(textOf(u"Above"), {0, 610, 0});
    // A blank gives no glyph, so there is nothing to list as a label.
    show(textOf(u" "));
    engine.deleteNode(engine.objects().lookupHandle(&show(textOf(u"Gone"))));
    SceneNode& mask = addNode("mask", ClassId::Mask, &engine.scene().uiRoot());
    // Hides what hangs below the mask, here the text "Hidden".
    engine.objects().find<Mask>(mask.attachedObject())->setBits(Mask::kHidden);
    show(textOf(u"Hidden")).setParent(&mask);

    // The line feed is printed as a blank, and "expect" is content with a part of the text.
    EXPECT_EQ(play("labels\nexpect do menu"), "label: Zpět do menu\n");
    EXPECT_THROW(play("point do menu"), std::runtime_error) << "pointing takes the whole text";
    EXPECT_THAT([&] { play("expect Hidden"); },
                testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("no label on screen")));
}

} // namespace
} // namespace ferrovane::engine
