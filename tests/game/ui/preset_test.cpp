/*
 * Writes preset files as text and reads them back through the one UiPresetStore, checking field by
 * field what the lines turned into. The first test lays a named file over the default one, and the
 * second feeds in a single file of odd values. In both, the files are written before the store is
 * asked for a preset.
 */
#include "game/ui/preset.h"
#include "ui_test.h"

namespace ferrovane {
namespace {

using Presets = UiTest;

TEST_F(Presets, ANamedOneLiesOverTheDefaultFile)
{
    data.writeWide("uipresets/default.cfg",
                   "window.title=40\nbutton.font=Mono\nscrollbar.move_btn_tex_cr_bl=corner\n");
    data.writeWide("uipresets/tutorial.cfg",
                   "button.font=Serif\nscrollbar.btn_frame_left=5\nscrollbar.btn_frame=FALSE\n");
    UiPresetStore& store = UiPresetStore::instance();

    const UiPreset& tutorial = store.getUiPreset("tutorial");
    EXPECT_EQ(tutorial.window.titleHeight, 40);
    EXPECT_EQ(tutorial.button.control.font, "Serif");
    // The default file's move_btn key reaches the frame of the arrows, while the thumb's frame
    // keeps its built-in texture at the same index.
    EXPECT_EQ(tutorial.scrollbar.arrowFrame.textures[6], "corner");
    EXPECT_EQ(tutorial.scrollbar.thumbFrame.textures[6], "ui/base/scrlb_btn_cr_bl");
    EXPECT_EQ(tutorial.scrollbar.thumbFrame.left, 5);
    EXPECT_FALSE(tutorial.scrollbar.thumbHasFrame);
    EXPECT_TRUE(tutorial.scrollbar.arrowsHaveFrame);

    EXPECT_EQ(&store.getUiPreset(""), &store.getUiPreset("default"));
    // A name without a file still gives a preset, and Mono shows that it holds the default file's
    // values.
    EXPECT_EQ(store.getUiPreset("no such file").button.control.font, "Mono");
}

TEST_F(Presets, OddValuesChangeNoMoreThanTheySay)
{
    data.writeWide("uipresets/odd.cfg", "window.frame_top =1\n"
                                        "window.frame_left=wide\n"
                                        "window.frame_bottom=1e39\n"
                                        "window.frame_right=nan\n"
                                        "window.body_tiled=no\n"
                                        "button.title_just_h=Fit_H\n"
                                        "button.title_just_v=center\n"
                                        "button.text_color=300 1 2 3\n"
                                        "button.text_color_fcs=10 20\n"
                                        "static.disable_color=grey\n");
    const UiPreset& odd = UiPresetStore::instance().getUiPreset("odd");
    // The space before the equals sign keeps that line from setting the field, so 8 stays.
    EXPECT_EQ(odd.window.frame.top, 8);
    EXPECT_EQ(odd.window.frame.left, 0);
    EXPECT_EQ(odd.window.frame.bottom, 8); // no float holds these
    EXPECT_EQ(odd.window.frame.right, 8);
    EXPECT_TRUE(odd.window.bodyTiled);
    EXPECT_EQ(odd.button.justifyH, AlignH::Fit);
    EXPECT_EQ(odd.button.justifyV, AlignV::Middle);
    // 300 wraps to 300 - 256 = 44 instead of stopping at 255.
    EXPECT_EQ(odd.button.control.text.plain, (Colour32{44, 1, 2, 3}));
    // Two numbers replace the first two components; the other two keep what they had.
    EXPECT_EQ(odd.button.control.text.focused, (Colour32{10, 20, 19, 255}));
    EXPECT_EQ(odd.staticDisableColour, (Colour32{128, 128, 128, 255}));
}

} // namespace
} // namespace ferrovane
