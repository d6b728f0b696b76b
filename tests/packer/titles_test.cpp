/*
 * Compares title widths as the packer measures them with those of the engine's text layout, then
 * packs whole levels under titles near the limit, so that the measure and the limit built on it
 * are both covered.
 */
#include "base/level_title.h"
#include "base/text.h"
#include "engine/services/text/font.h"
#include "engine/services/text/layout.h"
#include "packer/halt_level.h"
#include "packer/layout/levels.h"
#include "packer/layout/title_font.h"

#include <gtest/gtest.h>

namespace ferrovane::packer {
namespace {

TEST(Titles, AreMeasuredAsTheEngineLaysThemOut)
{
    engine::FontLibrary fonts;
    const engine::Font* drawn = fonts.find(kTitleFont);
    ASSERT_NE(drawn, nullptr);
    // The widths must be equal, not just near, for accented letters, a dash and pairs such as AV
    // and To, which fonts often kern.
    for (const std::u16string_view title : {u"Halt", u"Zwei Flüsse – Ærø", u"AVAWAY To", u"Frostholm Cross"})
        EXPECT_EQ(TitleFont::get().widthOf(title, kLoadingTitle.height),
                  engine::textWidth(title, *drawn, kLoadingTitle.height))
            << encodeUtf8(title);
}

TEST(Titles, PackWhenTheyFitEachLabelThatShowsThemWhateverTheirLength)
{
    // In the loading screen's heading, 35 high, 13 capital W are 373.5 wide, and 47 small i, at 569 units an
    // em, 397.4.
    for (const std::string& title :
         {std::string(13, 'W'), std::string(47, 'i'), std::string("Zwei Flüsse – Ærø")}) {
        const ScratchFolder folder;
        const std::string line = "title = \"" + title + '"';
        addHaltSources(folder, {"title = \"Halt\"", line});
        // An empty refusal means that the title was taken.
        EXPECT_EQ(refusalOf([&] { packLevels(folder.sources(), folder.root()); }), "") << title;
    }
}

} // namespace
} // namespace ferrovane::packer
