/*
 * Checks the text files that the game reads and writes, and the helpers around them: key=value
 * files, settings, user file names, folder listings, interface strings and the log. Encodings are
 * compared with what the iconv program makes of the same bytes, so a mistake shared by the reader
 * and the writer would still show. The settings tests go through a file on disk, so what they
 * compare is what a later run would find.
 */
#include "game/core/key_value_file.h"
#include "game/core/log.h"
#include "game/core/platform.h"
#include "game/core/settings_file.h"
#include "game/core/ui_strings.h"
#include "game/core/user_files.h"
#include "support/program.h"
#include "support/test_host.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <cstring>

namespace ferrovane::test {
namespace {

using testing::ElementsAre;
using testing::Pair;
using testing::UnorderedElementsAre;

std::string iconv(const char* from, const char* to, std::string_view bytes)
{
    const TempFolder folder;
    folder.write("text", bytes);
    return runProgram({"iconv", "-f", from, "-t", to, folder / "text"}).output;
}

TEST(KeyValueFile, ReadsWhatIconvWrote)
{
    TestHost host;
    // A line splits at its first "=", spaces belong to both name and value, and the last of two
    // equal names wins. Lines without a name or a sign are dropped. The final character needs two
    // UTF-16 units.
    host.data.write(
        "a.dat", iconv("UTF-8", "UTF-16", "a=b=c\r\nx=1\n=nameless\nno sign\n\nx=2\n k = Žižkov \U0001F682"));

    KeyValueFile file;
    // Reading adds to what the object holds and does not clear it.
    file.setString("kept", "yes");
    ASSERT_TRUE(file.read("a.dat"));
    EXPECT_THAT(file.entries(), ElementsAre(Pair(u" k ", u" Žižkov \U0001F682"), Pair(u"a", u"b=c"),
                                            Pair(u"kept", u"yes"), Pair(u"x", u"2")));
    EXPECT_FALSE(file.read("missing.dat"));
}

TEST(KeyValueFile, WritesWhatIconvReadsAndReplacesOnlyWhenForced)
{
    TestHost host;
    KeyValueFile file("ptcl/");
    file.setFloat("b", 0.5);
    file.setUInt("a", 4000000000);
    file.setBool("Z", true);
    ASSERT_TRUE(writeKeyValueFile(file, "smoke", false));
    const auto written = [&] { return iconv("UTF-16", "UTF-8", host.data.read("ptcl/smoke.cfg")); };
    // Entries come out in the order of their character codes, so "Z" stands before "a".
    EXPECT_EQ(written(), "Z=true\r\na=4000000000\r\nb=0.500000\r\n");

    const KeyValueFile empty("ptcl/");
    // An existing file counts as success even when it is left alone, so true does not mean that
    // this content was written.
    EXPECT_TRUE(writeKeyValueFile(empty, "smoke", false));
    EXPECT_NE(written(), "");
    EXPECT_TRUE(writeKeyValueFile(empty, "smoke", true));
    EXPECT_EQ(written(), "");
    EXPECT_FALSE(writeKeyValueFile(file, "../../outside", true));
}

TEST(KeyValueFile, TypedValues)
{
    TestHost host;
    host.data.writeWide("a.dat", "t=TRUE\nf=False\nyes=yes\none=1\nn= -12.5km\nhuge=-1e39\nnan=NaN");
    KeyValueFile file;
    file.read("a.dat");

    EXPECT_EQ(file.getBool("t"), true);
    EXPECT_EQ(file.getBool("f"), false);
    EXPECT_EQ(file.getBool("one"), std::nullopt);
    EXPECT_EQ(file.getInt("n"), -12);
    EXPECT_EQ(file.getFloat("n"), -12.5f);
    // -1e39 lies beyond the range of float, about 3.4e38, and gives no value instead of an
    // infinity.
    EXPECT_EQ(file.getFloat("huge"), std::nullopt);
    EXPECT_EQ(file.getFloat("nan"), std::nullopt);
    // Text that holds no number reads as 0; an absent name gives no value.
    EXPECT_EQ(file.getInt("yes"), 0);
    EXPECT_EQ(file.getInt("absent"), std::nullopt);
}

TEST(SettingsFile, TakesNothingThatIsNoTextFromADamagedFile)
{
    // The game's own encoding with its mark lost, so that every other byte is a zero.
    TestHost host;
    SettingsFile settings;
    const std::u16string lost = u"FOG=1\r\nVOLUME=7\r\n";
    host.user.write(settings.name(),
                    std::string(reinterpret_cast<const char*>(lost.data()), lost.size() * 2));
    settings.load();
    EXPECT_EQ(host.logged("holds bytes that are no text; it was copied to '" + settings.name() + ".bad'"), 1);
    settings.setSettingInt("RES_W", 800);
    settings.save();

    // Nothing of the damaged file is carried over: the new text holds the one setting made after
    // loading.
    const std::u16string saved = u"\uFEFFRES_W=800\r\n";
    EXPECT_EQ(host.user.read(settings.name()),
              std::string(reinterpret_cast<const char*>(saved.data()), saved.size() * 2));
}

TEST(SettingsFile, KeepsWhatItDoesNotKnowFromRunToRun)
{
    TestHost host;
    SettingsFile first;
    host.user.writeWide(first.name(), "PLAYER NAME=Zoë Ž\nFOG=2\nGLARE=true\n");
    first.load();
    first.setSettingInt("RES_W", -5);
    first.save();

    SettingsFile second;
    second.load();
    EXPECT_EQ(second.getWideString("PLAYER NAME"), u"Zoë Ž");
    EXPECT_EQ(second.getSettingInt("RES_W"), -5);
    // Settings read booleans as numbers: 2 is not zero and thus true, while the word "true" holds
    // no number and reads as false.
    EXPECT_EQ(second.getSettingBool("FOG"), true);
    EXPECT_EQ(second.getSettingBool("GLARE"), false);
}

TEST(UserFiles, AreNamedAfterTheAccountAndStayInTheirFolder)
{
    EXPECT_EQ(lookUpAccount().name + "\n", runProgram({"id", "-un"}).output);
    // An empty account name becomes "ui"; both kinds of slash become "_", while dots stay.
    EXPECT_EQ(userFileName("_scores.dat", ""), "ui_scores.dat");
    EXPECT_EQ(userFileName("_scores.dat", "../WORKS\\ann"), ".._WORKS_ann_scores.dat");
    // Long names are cut to 200 bytes, but never through a character.
    std::string euros;
    for (int i = 0; i < 100; ++i)
        euros += "\u20AC";
    // The euro sign takes 3 bytes, so 66 of them make 198 and a 67th would pass 200. The suffix
    // comes on top of that limit.
    const std::string cut = userFileName("_scores.dat", euros);
    EXPECT_EQ(cut, euros.substr(0, 66 * 3) + "_scores.dat");
    EXPECT_EQ(userFileName("", std::string(300, 'a')), std::string(200, 'a'));
}

TEST(ListFiles, MatchesFilesOnlyAndTakesTheFolderLiterally)
{
    const TempFolder folder;
    // Three near misses: an upper-case ending, a longer ending, and a folder named e.pkg. Read as
    // a pattern, [x] would match a folder named "x" and find nothing here.
    for (const char* name : {"[x]/a.pkg", "[x]/b.pkg", "[x]/c.PKG", "[x]/d.pkg.old", "[x]/e.pkg/f.pkg"})
        folder.write(name, "");

    const FileList found = listFiles((folder / "[x]/*.pkg").string());
    EXPECT_THAT(found.names, UnorderedElementsAre("a.pkg", "b.pkg"));
    EXPECT_EQ(found.fault, "");
    const FileList nowhere = listFiles((folder / "nowhere/*").string());
    EXPECT_THAT(nowhere.names, ElementsAre());
    EXPECT_EQ(nowhere.fault, std::strerror(ENOENT));
}

TEST(UiStrings, ComeFromTheLanguagesFileOrNameTheMissingId)
{
    TestHost host;
    host.data.writeWide("ui_strings_en.dat", "IDR_OK=Jó\nIDR_LONG=" + std::string(3000, 'x'));
    UiStringTable strings;
    strings.load();

    EXPECT_EQ(strings.lookupUiString("IDR_OK"), u"Jó");
    EXPECT_EQ(strings.lookupUiString("IDR_LONG").size(), 3000u);
    EXPECT_EQ(strings.lookupUiString("idr_ok%n"), u"String \"idr_ok%n\" not found!");
}

TEST(Log, DropsLineEndsAndCutsLongLines)
{
    TestHost host;
    logMessage(LogKind::Message, "a\nb\r\n\n");
    logMessage(LogKind::Message, "\n");
    logMessage(LogKind::Message, "%s", std::string(2000, 'x').c_str());

    ASSERT_EQ(host.log.size(), 3u);
    // Line ends are cut from the end of a message and stay inside it; a message of nothing else
    // still makes an entry.
    EXPECT_EQ(host.log[0].text, "a\nb");
    EXPECT_EQ(host.log[1].text, "");
    EXPECT_EQ(host.log[2].text.size(), 1023u);
}

} // namespace
} // namespace ferrovane::test
