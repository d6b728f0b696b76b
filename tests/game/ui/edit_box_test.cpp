/*
 * Types, taps and clicks into a box holding "1234" and checks the text, the caret and the reported
 * keys. The fixture's window fills the UI's space, so click positions equal the box's own
 * coordinates.
 */
#include "game/ui/edit_box.h"
#include "game/ui/label.h"
#include "ui_test.h"

namespace ferrovane {
namespace {

/// Its line is 32 high, 276 wide and starts at x = 112; a digit is 15.5 wide.
class EditBox : public UiTest {
protected:
    const SceneNode* caretQuad() const { return findNode("CURSOR_NODE")->child(0); }

    UiElement& window = createWindow({}, {0, 0, 1600, 1200}, nullptr);
    UiEditBox& box = createEditBox(u"1234", {100, 100, 300, 48}, &window, {.frame = true, .body = true});
};

TEST_F(EditBox, KeysEditAtTheCaret)
{
    // The caret starts at the end, where Delete finds nothing. Left and Back then remove the 3,
    // and ž takes its place.
    tap(Key::Delete);
    tap(Key::Left);
    tap(Key::Back);
    type(u"ž");
    EXPECT_EQ(box.text(), u"12ž4");

    // Back and Left do nothing at the start; Right and Delete then remove the 2.
    for (const Key key : {Key::Home, Key::Back, Key::Left, Key::Right, Key::Delete})
        tap(key);
    type(u"x");
    tap(Key::End);
    tap(Key::Right);
    type(u"y");
    EXPECT_EQ(box.text(), u"1xž4y");
    EXPECT_THAT(labels(), testing::ElementsAre("1xž4y"));
}

TEST_F(EditBox, AClickPutsTheCaretOnTheNearerSideOfACharacter)
{
    // 123 is 11 into the first digit, past its middle at 7.75, so the caret goes to 1. 300 lies
    // beyond the text's end at 174 and leaves the caret at 3.
    const std::pair<float, std::size_t> clicks[] = {{115, 0}, {123, 1}, {132, 1}, {155, 3}, {300, 3}};
    for (const auto& [x, caret] : clicks) {
        click({x, 120});
        EXPECT_EQ(box.caret(), caret) << x;
    }
    EXPECT_NEAR(rectOf(caretQuad()).x, 112 + 3 * 15.5, 1);
}

TEST_F(EditBox, RefusesWhatDoesNotFit)
{
    // 276 / 15.5 leaves room for 17 digits, four of them already there.
    type(std::u16string(30, u'0'));
    EXPECT_EQ(box.text().size(), 17u);

    // The upper case also reaches the "ab" set before it, and the d exceeds the limit of 3.
    box.setText(u"ab");
    box.setMaxLength(3);
    box.setCaseMode(CaseMode::Upper);
    type(u"cd");
    EXPECT_EQ(box.text(), u"ABC");
}

TEST_F(EditBox, AReadOnlyOneReportsKeysButNotThoseThatTakeTheFocusAway)
{
    UiEditBox& next = createEditBox({}, {100, 200, 300, 48}, &window, {});
    EXPECT_FALSE(meshOfNode(caretQuad())->isDrawn());
    move({120, 120});
    EXPECT_TRUE(meshOfNode(caretQuad())->isDrawn());

    box.setReadOnly(true);
    box.setCaretVisible(false);
    EXPECT_FALSE(meshOfNode(caretQuad())->isDrawn());
    type(u"x");
    tap(Key::Back);
    tap(Key::Tab);
    EXPECT_EQ(box.text(), u"1234");
    EXPECT_THAT(takeParams(HostEventType::EditBoxKey), testing::ElementsAre(static_cast<int>(Key::Back)));
    EXPECT_TRUE(next.isFocused());
}

} // namespace
} // namespace ferrovane
