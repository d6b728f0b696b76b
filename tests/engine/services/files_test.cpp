/*
 * Checks how the engine opens, confines, writes and copies files, using two temporary folders: the
 * data, and the player's own files. A file opened for writing collects its text in a draft, which
 * takes the real name on commit() or close(), so a reader meets the old content or the new one
 * whole. Several tests lower the process's file size limit to imitate a full disk and must raise
 * it again before they go on. The last ones cover what is built on files: engine settings and
 * textures.
 */
#include "game/core/file.h"
#include "support/memory.h"
#include "support/test_host.h"

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace ferrovane::test {
namespace {

using testing::ElementsAre;

class HostFiles : public testing::Test, public TestHost {};

TEST_F(HostFiles, ThePlayersFilesAndTheDataAreKeptApart)
{
    // The player's own files in both folders, and a copy of a data file in the user folder.
    for (const char* name :
         {"ann_scores.dat", "tutorial.save", "engine.cfg", "level.dat", "ann_settings.dat.bad"}) {
        // The same name in both folders with different content, so that what is read tells which
        // folder served it.
        data.write(name, "data");
        user.write(name, "user");
    }
    data.write("bob_settings.dat", "Bob's");
    user.write("sub/own.txt", "own");
    user.writeTexture("ui/tile", 8, 8);
    // Bare names of the player's files are read from the user folder, while level.dat comes from
    // the data. With the data root in front, the same score file is read from the data instead.
    for (const char* name : {"ann_scores.dat", "tutorial.save", "engine.cfg", "ann_settings.dat.bad"})
        EXPECT_EQ(File(name).readLine(16), "user") << name;
    EXPECT_EQ(File("level.dat").readLine(16), "data");
    EXPECT_EQ(File(dataRoot() + "ann_scores.dat").readLine(16), "data");
    // Nothing of the user folder stands in for a data file, nor the data root for a player's file.
    EXPECT_FALSE(File("bob_settings.dat"));
    // This file is in the data folder alone, and a player's file is not looked for there.
    EXPECT_FALSE(engine.fileSystem().exists("bob_settings.dat"));
    EXPECT_FALSE(File("sub\\own.txt"));
    EXPECT_FALSE(File("sub"));
    EXPECT_FALSE(engine.fileSystem().locate("textures/ui/tile.png"));

    // The bare name must end up in the user folder, the name with the data root in the data
    // folder.
    for (const std::string& name : {std::string("bob_settings.dat"), dataRoot() + "ptcl/new.cfg"}) {
        File file(name, FileMode::Write);
        // Both arms of a conditional need one type, hence the cast to void.
        name.ends_with(".cfg") ? void(file->writeLineWide(u"a")) : file->writeLine("one");
        file.commit();
    }
    // A data file cannot be written by its bare name, although the user folder holds a file of
    // that name too. Both copies are checked below.
    EXPECT_FALSE(File("level.dat", FileMode::Write));
    EXPECT_FALSE(File("sub/own.txt", FileMode::Write));
    EXPECT_EQ(user.read("bob_settings.dat"), "one\n");
    EXPECT_EQ(data.read("bob_settings.dat"), "Bob's");
    // Wide lines are 16-bit little-endian units ended by CR LF, while writeLine() ends with a bare
    // LF. The length is given because the text holds zero bytes.
    EXPECT_EQ(data.read("ptcl/new.cfg"), std::string("a\0\r\0\n\0", 6));
    EXPECT_EQ(data.read("level.dat"), "data");
    EXPECT_EQ(user.read("level.dat"), "user");
}

TEST_F(HostFiles, NoPathLeadsOutOfTheTwoFolders)
{
    const TempFolder outside;
    outside.write("secret", "kept");
    // The folder's own name and the file, so that a single "../" from a folder beside it would
    // reach the secret.
    const std::string sideways = outside.path().filename().string() + "/secret";
    // The ways out: an absolute path, a step up, a step down followed by two up, backslashes, and
    // a step up from the data root.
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
    // The size of 5 leaves room for four characters: "much too long" gives "much", and its rest is
    // dropped and not returned as a further line. An empty line is a value, which keeps it apart
    // from the end of the file.
    data.write("narrow", "one\r\n\nmuch too long\nlast");
    File narrow("narrow");
    std::vector<std::string> lines;
    while (const auto line = narrow.readLine(5))
        lines.push_back(*line);
    EXPECT_THAT(lines, ElementsAre("one", "", "much", "last"));

    // Nine bytes: U+010A, CR, LF, 'b' and half a unit. The low byte of U+010A is 0x0A, so a reader
    // that looked at bytes would end the line there. The odd last byte is dropped.
    data.write("wide", std::string("\x0a\x01\r\0\n\0b\0!", 9)); // the first unit only looks like a line feed
    File wide("wide");
    EXPECT_EQ(wide.readLineWide(5), u"\u010a");
    EXPECT_EQ(wide.readLineWide(5), u"b");
    EXPECT_TRUE(wide->eof());
}

TEST_F(HostFiles, TheOldFileStaysUntilTheNewOneIsWholeOnTheDisk)
{
    user.write("ann_scores.dat", "old");
    // By default a write past the size limit kills the process with this signal; ignored, the
    // write fails with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit unlimited{};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    // The soft limit is lowered and the hard one kept, since an ordinary process cannot raise its
    // hard limit again.
    const rlimit diskFull{1000, unlimited.rlim_max};
    {
        File file("ann_scores.dat", FileMode::Write);
        EXPECT_FALSE(file->eof());
        file->writeLine("new");
        // The new line is not yet visible under the real name.
        EXPECT_EQ(user.read("ann_scores.dat"), "old");
        setrlimit(RLIMIT_FSIZE, &diskFull);
        // 2000 bytes cannot fit under the limit of 1000, so the commit fails and the old file has
        // to stay.
        file->writeLine(std::string(2000, 'x'));
        file.commit();
    }
    // The limit holds for the whole process, so it is lifted before anything else is written.
    setrlimit(RLIMIT_FSIZE, &unlimited);

    EXPECT_EQ(user.read("ann_scores.dat"), "old");
    EXPECT_EQ(logged("cannot write"), 1);
    EXPECT_THAT(engine.log().failure().value_or(""), testing::StartsWith("cannot write"));
    // One entry in the folder: the old file, with no draft left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(user.path()), {}), 1);
}

TEST_F(HostFiles, TwoGamesThatSaveOneFileAtOnceNeverTakeEachOthersDraft)
{
    user.write("ann_scores.dat", "old");
    FileSystem& files = engine.fileSystem();
    HostFile* mine = files.open("ann_scores.dat", FileMode::Write);
    mine->writeLine("this game's first half");

    // Another game on the same folders saves the same file while this one is halfway.
    const pid_t other = fork();
    if (other == 0) {
        // The child makes an engine of its own on the same folders, while the parent's draft stays
        // open.
        engine::Engine game({.dataRoot = data.path(), .userFolder = user.path()});
        HostFile* theirs = game.fileSystem().open("ann_scores.dat", FileMode::Write);
        if (theirs) {
            theirs->writeLine("the other game's whole file");
            game.fileSystem().close(theirs);
        }
        // _exit() skips destructors and the test framework, so the child does not tear down its
        // copy of the parent's fixture. The exit status carries its result across.
        _exit(theirs && !game.log().failure() ? 0 : 1);
    }
    int status = 0;
    // Waiting fixes the order: the other game has saved completely before this one writes its
    // second half.
    waitpid(other, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(user.read("ann_scores.dat"), "the other game's whole file\n");

    mine->writeLine("and its second half");
    files.close(mine);
    EXPECT_FALSE(engine.log().failure()) << *engine.log().failure();
    // The last to close wins, with both of its halves and no line of the other's.
    EXPECT_EQ(user.read("ann_scores.dat"), "this game's first half\nand its second half\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(user.path()), {}), 1);
}

TEST_F(HostFiles, SetADamagedFileAsideUnderANameOfItsOwnAndNoMoreReadable)
{
    namespace fs = std::filesystem;
    constexpr fs::perms kPrivate = fs::perms::owner_read | fs::perms::owner_write;
    // A link, such as another account may find in a folder that it can write, to a private file.
    const TempFolder elsewhere;
    elsewhere.write("private", "first");
    fs::permissions(elsewhere / "private", kPrivate);
    // The player's file is itself a link, so a copy that kept the link would leave the private
    // file reachable and unsaved.
    fs::create_symlink(elsewhere / "private", user / "ann_scores.dat");
    // A name taken by a link to where the copy must not go.
    fs::create_symlink(elsewhere / "trap", user / "ann_scores.dat.2.bad");

    FileSystem& files = engine.fileSystem();
    EXPECT_EQ(files.setAside("ann_scores.dat"), "ann_scores.dat.bad");
    elsewhere.write("private", "second");
    fs::permissions(elsewhere / "private", kPrivate);
    // The plain ".bad" is taken by the first copy and ".2.bad" by the link. That link points to
    // nothing, so a check that followed it would take the name for free and write into "trap".
    EXPECT_EQ(files.setAside("ann_scores.dat"), "ann_scores.dat.3.bad");
    EXPECT_EQ(user.read("ann_scores.dat.bad"), "first");
    EXPECT_EQ(user.read("ann_scores.dat.3.bad"), "second");
    EXPECT_FALSE(elsewhere.has("trap"));
    for (const char* copy : {"ann_scores.dat.bad", "ann_scores.dat.3.bad"}) {
        // symlink_status() does not follow links, so this tells a real copy from another link.
        EXPECT_EQ(fs::symlink_status(user / copy).type(), fs::file_type::regular) << copy;
        // The copy may be read by no more accounts than the original, here the owner alone.
        EXPECT_EQ(fs::status(user / copy).permissions(), kPrivate) << copy;
        EXPECT_EQ(File(copy).readLine(16), user.read(copy)) << "a copy is read as the player's own";
    }

    // Only a player's file that is there is copied; nothing is left of a copy that failed.
    user.write("tutorial.save", std::string(3000, 'x'));
    // There is no engine.cfg in the user folder, and a file of the data is not copied at all.
    EXPECT_FALSE(files.setAside("engine.cfg"));
    EXPECT_FALSE(files.setAside(dataRoot() + "keys.sc"));
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit unlimited{};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    const rlimit diskFull{1000, unlimited.rlim_max};
    setrlimit(RLIMIT_FSIZE, &diskFull);
    // 3000 bytes against a limit of 1000: the copy breaks off, and its beginning must not remain.
    EXPECT_FALSE(files.setAside("tutorial.save"));
    setrlimit(RLIMIT_FSIZE, &unlimited);
    EXPECT_FALSE(user.has("tutorial.save.bad"));
}

TEST_F(HostFiles, AHugeEngineSettingsFileIsReadAsItComesFromTheDisk)
{
    // Its first line, and then a hole in the disk, which reads as zeros and which a reader that holds the
    // file keeps in memory page by page.
    constexpr std::uintmax_t kSize = 96 << 20;
    user.write("engine.cfg", "mouse_sensitivity 2.5\n");
    // Grows the file to 96 MiB of zeros without a line feed, which makes the second line too long.
    std::filesystem::resize_file(user / "engine.cfg", kSize);

    // Loading also copies the 96 MiB to engine.cfg.bad, so reading and copying together must stay
    // under 4 MiB of extra memory.
    EXPECT_LT(peakGrowthOf([this] { engine.loadPreferences(); }), 4 << 20);
    EXPECT_EQ(engine.input().mouseSensitivity(), 2.5f);
    EXPECT_EQ(
        logged("engine settings 'engine.cfg' has a line that is too long; it was copied to 'engine.cfg.bad'"),
        1);
    EXPECT_EQ(std::filesystem::file_size(user / "engine.cfg.bad"), kSize);
}

TEST_F(HostFiles, AMissingOrBrokenTextureIsLoggedOnceAndLeavesTheSizeAlone)
{
    data.writeTexture("ui/tile", 32, 16);
    data.write("textures/torn.png", "no picture");
    unsigned width = 1;
    unsigned height = 1;
    for (const char* name : {"absent", "torn", "absent", "torn"})
        engine.graphics().textureSize(name, width, height);
    // A failed lookup leaves the caller's value as it was.
    EXPECT_EQ(width, 1u);
    EXPECT_EQ(logged("missing texture 'absent'"), 1);
    EXPECT_EQ(logged("broken texture 'torn'"), 1);

    // The backslash and the other ending do not matter: this finds the texture written as
    // "ui/tile".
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
    // Compared exactly, so the file must hold enough digits to give back the same float.
    EXPECT_EQ(next.input().mouseSensitivity(), 2.3f);
    // The saved value is loaded before the variable is registered, and it wins over the default of
    // 0.
    EXPECT_EQ(next.registerCvar("v_mouse_reverse", CvarRecord::ofInt(0)).intValue, 1);
}

} // namespace
} // namespace ferrovane::test
