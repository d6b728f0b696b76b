#include "game/core/file.h"
#include "support/test_host.h"

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>

namespace ferrovane::test {
namespace {

using testing::ElementsAre;

class HostFiles : public testing::Test, public TestHost {};

TEST_F(HostFiles, ABareNameIsReadFromTheUserFolderFirstAndAWriteGoesWhereItsPathSays)
{
    // Such as the player's scores, and a stray copy of someone else's in the data root.
    data.write("both.txt", "data");
    user.write("both.txt", "user");
    data.write("shipped.txt", "shipped");
    user.write("sub/own.txt", "own");
    EXPECT_EQ(File("both.txt").readLine(16), "user");
    EXPECT_EQ(File(dataRoot() + "both.txt").readLine(16), "data");
    EXPECT_EQ(File("shipped.txt").readLine(16), "shipped");
    EXPECT_EQ(File("sub\\own.txt").readLine(16), "own");
    EXPECT_FALSE(File(dataRoot() + "sub/own.txt"));
    EXPECT_FALSE(File("sub"));

    File("bare.txt", FileMode::Write)->writeLine("one");
    File(dataRoot() + "ptcl/new.cfg", FileMode::Write)->writeLineWide(u"a");
    EXPECT_EQ(user.read("bare.txt"), "one\n");
    EXPECT_EQ(data.read("ptcl/new.cfg"), std::string("a\0\r\0\n\0", 6));
}

TEST_F(HostFiles, NoPathLeadsOutOfTheTwoFolders)
{
    const TempFolder outside;
    outside.write("secret", "kept");
    const std::string sideways = outside.path().filename().string() + "/secret";
    for (const std::string& path : {(outside / "secret").string(), "../" + sideways, "a/../../" + sideways,
                                    "..\\" + sideways, dataRoot() + "../" + sideways}) {
        EXPECT_FALSE(File(path)) << path;
        EXPECT_FALSE(File(path, FileMode::Write)) << path;
        EXPECT_FALSE(engine.fileSystem().exists(path)) << path;
    }
    EXPECT_EQ(outside.read("secret"), "kept");
}

TEST_F(HostFiles, LinesEndEitherWayAndLoseWhatDoesNotFit)
{
    data.write("narrow", "one\r\n\nmuch too long\nlast");
    File narrow("narrow");
    std::vector<std::string> lines;
    while (const auto line = narrow.readLine(5))
        lines.push_back(*line);
    EXPECT_THAT(lines, ElementsAre("one", "", "much", "last"));

    data.write("wide", std::string("\x0a\x01\r\0\n\0b\0!", 9)); // the first unit only looks like a line feed
    File wide("wide");
    EXPECT_EQ(wide.readLineWide(5), u"\u010a");
    EXPECT_EQ(wide.readLineWide(5), u"b");
    EXPECT_TRUE(wide->eof());
}

TEST_F(HostFiles, TheOldFileStaysUntilTheNewOneIsWholeOnTheDisk)
{
    user.write("scores", "old");
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit unlimited{};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    const rlimit diskFull{1000, unlimited.rlim_max};
    {
        const File file("scores", FileMode::Write);
        EXPECT_FALSE(file->eof());
        file->writeLine("new");
        EXPECT_EQ(user.read("scores"), "old");
        setrlimit(RLIMIT_FSIZE, &diskFull);
        file->writeLine(std::string(2000, 'x'));
    }
    setrlimit(RLIMIT_FSIZE, &unlimited);

    EXPECT_EQ(user.read("scores"), "old");
    EXPECT_EQ(logged("cannot write"), 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(user.path()), {}), 1);
}

TEST_F(HostFiles, AMissingOrBrokenTextureIsLoggedOnceAndLeavesTheSizeAlone)
{
    data.writeTexture("ui/tile", 32, 16);
    data.write("textures/torn.png", "no picture");
    unsigned width = 1;
    unsigned height = 1;
    for (const char* name : {"absent", "torn", "absent", "torn"})
        engine.graphics().textureSize(name, width, height);
    EXPECT_EQ(width, 1u);
    EXPECT_EQ(logged("missing texture 'absent'"), 1);
    EXPECT_EQ(logged("broken texture 'torn'"), 1);

    engine.graphics().textureSize("ui\\tile.dds", width, height);
    EXPECT_EQ(std::pair(width, height), std::pair(32u, 16u));
}

TEST_F(HostFiles, TheMouseSettingsSurviveARestart)
{
    engine.input().setMouseSensitivity(2.3f);
    engine.execute("set v_mouse_reverse 1");
    engine.savePreferences();

    engine::Engine next({.dataRoot = data.path(), .userFolder = user.path()});
    next.loadPreferences();
    EXPECT_EQ(next.input().mouseSensitivity(), 2.3f);
    EXPECT_EQ(next.registerCvar("v_mouse_reverse", CvarRecord::ofInt(0)).intValue, 1);
}

} // namespace
} // namespace ferrovane::test
