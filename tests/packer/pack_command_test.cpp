#include "base/text.h"
#include "game/core/level_catalog.h"
#include "game/core/user_files.h"
#include "packer/pack_command.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>

namespace ferrovane::packer {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

/// Each edit in whichever of the level's two files holds its text.
void editLevel(const ScratchFolder& folder, std::initializer_list<Edit> edits)
{
    for (const char* name : {"levels/level001.toml", "levels/level001.dat"}) {
        std::string text = readFile(folder.sources() / name);
        for (const Edit& edit : edits)
            if (const std::size_t at = text.find(edit.from); at != std::string::npos)
                text.replace(at, edit.from.size(), edit.to);
        folder.addSource(name, text);
    }
}

/// A level changed in its track definition, and broken.
struct BrokenSource {
    std::string what;
    std::initializer_list<Edit> edits;
    /// Removed after the edits.
    std::string missing;
    std::string message;
    /// Written after the edits, with its text.
    std::string added = {};
    std::string addedText = {};

    void breakLevel(const ScratchFolder& folder) const
    {
        editLevel(folder, edits);
        if (!missing.empty())
            fs::remove(folder.sources() / missing);
        if (!added.empty())
            folder.addSource(added, addedText);
    }
};

using namespace std::string_view_literals;

const std::string kLongTitle = "title = \"" + std::string(300, 'e') + '"';

const BrokenSource kBrokenSources[]{
    {"a misspelt sky",
     {{"passmark 5", "passmark 6"}, {"title = \"Halt\"", "title = \"Halt\"\nsky = \"overcats\""}},
     {},
     "there is no sky 'overcats'"},
    {"a missing script",
     {{"passmark 5", "passmark 6"}},
     "levels/level001.sc",
     "level001.sc: is missing: a level has its track definition and its script beside its layout, and the "
     "script may be empty"},
    {"a missing track definition",
     {{"passmark 5", "passmark 6"}},
     "levels/level001.dat",
     "level001.dat: is missing: a level has its track definition and its script beside its layout"},
    {"a value that the game would skip",
     {{"passmark 5", "passmark 5\nhour_train_freq 36001"}},
     {},
     "level001.dat:3: 'hour_train_freq' is a whole number from 1 to 36000"},
    {"a number that the game would wrap round to 5",
     {{"passmark 5", "passmark 4294967301"}},
     {},
     "level001.dat:2: 'passmark' is a whole number from 1 to 2147483647"},
    {"a key given twice",
     {{"passmark 5", "passmark 5\npassmark 6"}},
     {},
     "level001.dat:3: 'passmark' is given on line 2 already"},
    {"a NUL byte",
     {{"passmark 5", "passmark 5\0"sv}},
     {},
     "level001.dat:2: column 11 holds the control character U+0000; a text holds none but tabs"},
    {"a board too large for a float",
     {{"board = [240, 80]", "board = [1e300, 80]"}},
     {},
     "level001.toml:2: 'board' must be from 50 to 600"},
    {"an approach too large for a float",
     {{"[-80, 0, 0], wired", "[-80, 0, 0], approach = 1e308, wired"}},
     {},
     "level001.toml:5: 'approach' must be from 4 to 40"},
    {"a radius below the least",
     {{"lay = [{ straight = 30 }]", "lay = [{ left = 30, radius = 5 }]"}},
     {},
     "level001.toml:10: 'radius' must be from 10 to 1000"},
    {"a portal that faces out of the board",
     {{"{ line = \"main\", from = \"fork.straight\", lay = [{ straight = 50 }] },\n"
       "  { portal = \"east\", at = [80, 0, 180], wired = true },",
       "{ portal = \"east\", at = [80, 0, 0], wired = true },\n"
       "  { line = \"main\", from = \"fork.straight\", to = \"east\" },"}},
     {},
     "level001.toml:9: 'main' would have to turn back to reach 'east', which faces away from it: a portal's "
     "'at' "
     "faces into the board, the way its trains come out, and 'east' faces 0°, out of it; it must face about "
     "180°"},
    {"points laid from the wrong end",
     {{"{ line = \"main\", from = \"fork.straight\", lay = [{ straight = 50 }] },",
       "{ line = \"main\", from = \"fork.straight\", lay = [{ straight = 20 }] },\n"
       "  { points = \"merge\", kind = \"right\", from = \"main\" },\n"
       "  { line = \"loop\", from = \"fork.left\", to = \"merge.right\" },"}},
     {},
     "level001.toml:10: 'loop' would have to turn back to reach 'merge.right', which faces away from it: "
     "points are "
     "laid from their toe, facing their branches, and 'merge' faces 0°; for points that face the other way, "
     "set "
     "down their toe: from = [62, 0, 180]"},
    {"a toe turned 5° off",
     {{"{ line = \"main\", from = \"fork.straight\", lay = [{ straight = 50 }] },",
       "{ points = \"merge\", kind = \"right\", from = [51, 0, 185] },\n"
       "  { line = \"main\", from = \"fork.straight\", to = \"merge.straight\" },"}},
     {},
     "level001.toml:9: 'main' bends at a radius of 5.9 m on its way to 'merge.straight'; the least is 10 m. "
     "'merge' is turned 5.0° off the way: it faces 185.0°, and facing 180.0° it would lead 'main' straight"},
    {"two portals at one place",
     {{"{ portal = \"east\", at = [80, 0, 180], wired = true },",
       "{ portal = \"east\", at = [80, 0, 180], wired = true },\n  { portal = \"far\", at = [80, 0, 180] "
       "},"}},
     {},
     "level001.toml:10: 'far' has its mouth at [80.0, 0.0], where 'east' has its own: each portal needs a "
     "place of "
     "its own"},
    {"a layout whose extension is in capitals",
     {},
     {},
     "level002.TOML: a level's layout is NAME.toml, in small letters",
     "levels/level002.TOML",
     std::string(kLayout)},
    {"a source too large",
     {},
     {},
     "level001.sc: is 17 MB, and a source is a text of 16 MB at most",
     "levels/level001.sc",
     std::string(std::size_t{17} << 20, '#')},

    // Titles, which the level select shows on one line of its name label.
    {"an empty title",
     {{"title = \"Halt\"", "title = \"\""}},
     {},
     "level001.toml:1: a title is the level's name in the level select, and this one shows none"},
    {"a title of blanks",
     {{"title = \"Halt\"", "title = \"   \""}},
     {},
     "level001.toml:1: a title is the level's name in the level select, and this one shows none"},
    // A W is 1933 of the font's 2048 units to an em, and a line 2355: 17 of them at 30 high are 418.6 wide,
    // and 14 at 35 high 402.2.
    {"a title of 17 capital W",
     {{"title = \"Halt\"", "title = \"WWWWWWWWWWWWWWWWW\""}},
     {},
     "level001.toml:1: the title is 419 wide in the level select, and the label there that shows it is 400 "
     "wide: shorten it"},
    {"a title of 14 capital W",
     {{"title = \"Halt\"", "title = \"WWWWWWWWWWWWWW\""}},
     {},
     "level001.toml:1: the title is 403 wide in the loading screen, and the label there that shows it is 400 "
     "wide: shorten it"},
    {"a title of 300 letters",
     {{"title = \"Halt\"", kLongTitle}},
     {},
     "wide in the level select, and the label there that shows it is 400 wide"},

    // Names that the game asks for, which the engine would only log as missing.
    {"a texture that the game shows, removed",
     {},
     "textures/ui/logo.svg",
     "textures: the game shows the texture 'ui/logo', and nothing here makes it"},
    {"a sound that the game plays for a group, renamed",
     {},
     "sounds/asked/groups/train_sound.toml",
     "sounds: the game plays the sound 'groups/train_sound', and no recipe makes it",
     "sounds/asked/groups/train_sounds.toml",
     "[\"groups/train_sounds.wav\"]\nseconds = 0.02\npeak = 0.5\nvoices = [{ play = \"tick\" }]\n"},
    {"a horn that no recipe makes",
     {},
     {},
     "wagons/us/a.cfg:6: 'snd_horn' plays 'trains/steam_hoot', which no recipe makes",
     "wagons/us/a.cfg",
     "d1 250\nd2 700\nd3 950\nfw_speed 50\nbw_speed 30\nsnd_horn trains/steam_hoot\n"},
    {"a preset's texture that nothing makes",
     {},
     {},
     "tutorial.cfg:1: 'button.tex_body' shows 'ui/base/dialog_btn', which nothing in textures/ makes",
     "uipresets/tutorial.cfg",
     "button.tex_body=ui/base/dialog_btn\n"},
    {"a tutorial step's picture that nothing makes",
     {},
     {},
     "tutorial.dat:1: this step shows the picture 'ui/tut_camera', which nothing in textures/ makes",
     "levels/tutorial.dat",
     "tutorial 0 off 600 IDR_TUT_CAMERA tut_camera\nopen level:0\nclose timeout:15\n"},
    {"a tune numbered with one digit",
     {},
     {},
     "music.toml:1: the game finds its tunes by two digits, as music/01.ogg, music/02.ogg and so on: it "
     "would "
     "never play this one",
     "sounds/music.toml",
     "[\"music/2.ogg\"]\nseconds = 0.02\npeak = 0.5\nvoices = [{ play = \"tick\" }]\n"},
    {"the first tune renamed to the fifth",
     {},
     "sounds/asked/music/01.toml",
     "music.toml:1: the game plays music/01.ogg, music/02.ogg and so on up to the first that is missing, and "
     "there is no music/01.ogg: it would never play this one",
     "sounds/music.toml",
     "[\"music/05.ogg\"]\nseconds = 0.02\npeak = 0.5\nvoices = [{ play = \"tick\" }]\n"},
};

TEST(PackCommand, ThatFailsLeavesTheDataRootByteForByteAsItWas)
{
    for (const BrokenSource& broken : kBrokenSources) {
        const ScratchFolder folder;
        addCommandSources(folder);
        ASSERT_EQ(packCommand(folder.sources(), folder.output()).status, 0);
        const auto before = contentsOf(folder.output());
        ASSERT_GT(before.size(), 20u);

        broken.breakLevel(folder);
        const test::Outcome outcome = packCommand(folder.sources(), folder.output());
        EXPECT_EQ(outcome.status, 1) << broken.what;
        EXPECT_THAT(outcome.log, HasSubstr(broken.message)) << broken.what;
        EXPECT_EQ(outcome.output, "") << broken.what;
        EXPECT_TRUE(contentsOf(folder.output()) == before) << broken.what;
        EXPECT_EQ(namesIn(folder.output().parent_path()), (std::vector<fs::path>{"root", "sources"}))
            << broken.what;
    }
}

TEST(PackCommand, RefusesAPipeInTheSourcesOrTheDataRootWithoutWaitingOnIt)
{
    const struct {
        std::string pipe;
        std::string message;
    } pipes[]{
        {"sources/levels/level001.sc", "sources/levels/level001.sc: cannot be read: it is no plain file"},
        {"root/.packed_files", "root: was packed by an earlier packer"},
    };
    for (const auto& [name, message] : pipes) {
        const ScratchFolder folder;
        addCommandSources(folder);
        ASSERT_EQ(packCommand(folder.sources(), folder.output()).status, 0);
        const fs::path scratch = folder.sources().parent_path();
        const fs::path pipe = scratch / name;
        fs::remove(pipe);
        ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
        const auto before = contentsOf(folder.output());
        // Should the packer wait on the pipe, it is let go after a while, and again each time it waits anew,
        // so that the test ends. A writer opens only while a reader waits.
        std::atomic<bool> packed = false;
        std::atomic<bool> waited = false;
        std::thread release([&] {
            for (int tenths = 0; !packed; ++tenths) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (tenths < 50)
                    continue;
                if (const int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0) {
                    waited = true;
                    close(writer);
                }
            }
        });

        const test::Outcome outcome = packCommand(folder.sources(), folder.output());
        packed = true;
        release.join();
        EXPECT_FALSE(waited) << name;
        EXPECT_EQ(outcome.status, 1) << name;
        EXPECT_THAT(outcome.log, testing::StartsWith((scratch / message).string())) << name;
        EXPECT_TRUE(contentsOf(folder.output()) == before) << name;
        EXPECT_EQ(namesIn(scratch), (std::vector<fs::path>{"root", "sources"})) << name;
    }
}

TEST(PackCommand, ThatFailsMakesNoNewFolder)
{
    for (const BrokenSource& broken : kBrokenSources) {
        const ScratchFolder folder;
        addCommandSources(folder);
        broken.breakLevel(folder);
        const test::Outcome outcome = packCommand(folder.sources(), folder.output() / "new" / "data");
        EXPECT_EQ(outcome.status, 1) << broken.what;
        EXPECT_THAT(outcome.log, HasSubstr(broken.message)) << broken.what;
        EXPECT_EQ(namesIn(folder.output().parent_path()), std::vector<fs::path>{"sources"}) << broken.what;
    }
}

TEST(PackCommand, RefusesADataRootThatIsTheSourcesOrInThemOrHoldsThem)
{
    const ScratchFolder folder;
    addCommandSources(folder);
    const fs::path scratch = folder.sources().parent_path();
    fs::create_directory_symlink(folder.sources() / "levels", scratch / "link");
    const auto before = contentsOf(scratch);

    const struct {
        fs::path root;
        std::string reason;
    } refusals[]{
        {folder.sources(), "is in the sources"},
        {folder.sources() / "levels" / "data", "is in the sources"},
        {scratch / "link", "is in the sources"},
        {scratch / "link" / ".." / "data", "is in the sources"}, // the link's parent is the sources
        {scratch, "holds the sources"},
    };
    for (const auto& [root, reason] : refusals) {
        const test::Outcome outcome = packCommand(folder.sources(), root);
        EXPECT_EQ(outcome.status, 1) << root;
        EXPECT_THAT(outcome.log, HasSubstr(reason)) << root;
        EXPECT_TRUE(contentsOf(scratch) == before) << root;
    }
}

TEST(PackCommand, ReplacesTheDataRootWholeThroughItsLinkAndSaysWhatItWrote)
{
    const ScratchFolder folder;
    addCommandSources(folder);
    const fs::path scratch = folder.sources().parent_path();
    for (const char* extension : {".toml", ".dat", ".sc"})
        fs::copy_file(folder.sources() / ("levels/level001" + std::string(extension)),
                      folder.sources() / ("levels/level002" + std::string(extension)));
    ASSERT_EQ(packCommand(folder.sources(), folder.output()).status, 0);
    ASSERT_TRUE(fs::exists(folder.output() / "level002.pkg"));
    // The author takes a level out of the sources, and a packed file out of the data root.
    for (const char* extension : {".toml", ".dat", ".sc"})
        fs::remove(folder.sources() / ("levels/level002" + std::string(extension)));
    fs::remove(folder.output() / "keys.sc");
    fs::create_directory_symlink("root", scratch / "played");

    const test::Outcome outcome = packCommand(folder.sources(), scratch / "played");
    EXPECT_EQ(outcome.status, 0) << outcome.log;
    EXPECT_TRUE(fs::is_symlink(scratch / "played"));
    EXPECT_FALSE(fs::exists(folder.output() / "level002.pkg"));
    EXPECT_TRUE(fs::exists(folder.output() / "keys.sc"));
    EXPECT_EQ(namesIn(scratch), (std::vector<fs::path>{"played", "root", "sources"}));
    // Two levels and the shared files: scripts, train set, wagons, substitutions, skies, catalogue.
    const auto packed = contentsOf(folder.output());
    const auto files =
        std::ranges::count_if(packed, [](const auto& entry) { return entry.second != "folder"; });
    EXPECT_EQ(outcome.output,
              fmt::format("Wrote {} files to {}, with 2 levels in the menu: training, level001\n", files,
                          fs::canonical(folder.output()).string()));
}

TEST(PackCommand, RefusesALevelThatTheMenuWouldNeverReach)
{
    const struct {
        std::string level;
        std::string reason;
    } strays[]{
        {"level003", "there is no level002: it would never show this one"},
        {"level102", "there is no level100: it would never show this one"},
        {"level000", "finds levels by the names training, level001"},
        {"heather", "finds levels by the names training, level001"},
    };
    for (const auto& [level, reason] : strays) {
        const ScratchFolder folder;
        addCommandSources(folder);
        for (const char* extension : {".toml", ".dat", ".sc"})
            fs::copy_file(folder.sources() / ("levels/level001" + std::string(extension)),
                          folder.sources() / ("levels/" + level + extension));
        const test::Outcome outcome = packCommand(folder.sources(), folder.output());
        EXPECT_EQ(outcome.status, 1) << level;
        EXPECT_THAT(outcome.log, testing::StartsWith((folder.sources() / "levels" / level).string() +
                                                     ".toml: the game's menu "))
            << level;
        EXPECT_THAT(outcome.log, HasSubstr(reason)) << level;
        EXPECT_FALSE(fs::exists(folder.output())) << level;
    }
}

TEST(PackCommand, OpensEveryLevelInTheUserFolderItIsAskedForAndKeepsItsOtherSettings)
{
    const ScratchFolder folder;
    addCommandSources(folder);
    const fs::path user = folder.sources().parent_path() / "player";
    const fs::path settings = user / userFileName("_settings.dat"); // as the game names it
    DataRoot(user).write(settings.filename().string(),
                         "\xFF\xFE" +
                             std::string("V\0O\0L\0U\0M\0E\0=\0"
                                         "2\0\r\0\n\0",
                                         20) +
                             std::string("U\0N\0L\0O\0C\0K\0E\0D\0 \0M\0A\0P\0=\0"
                                         "1\0\r\0\n\0",
                                         32));

    const test::Outcome outcome = packCommand(folder.sources(), folder.output(), {"--open-levels", user});
    EXPECT_EQ(outcome.status, 0) << outcome.log;
    std::u16string expected = u"\uFEFFVOLUME=2\r\nUNLOCKED MAP=" +
                              widenString(std::to_string(levelNameHash("level001.pkg"))) + u"\r\n";
    EXPECT_EQ(readFile(settings),
              std::string(reinterpret_cast<const char*>(expected.data()), expected.size() * 2));
    EXPECT_THAT(outcome.output,
                HasSubstr(fmt::format("Wrote {}: played with --user-dir {}, the game has every level open\n",
                                      settings.string(), user.string())));
    EXPECT_EQ(namesIn(user), std::vector<fs::path>{settings.filename()});
}

TEST(PackCommand, KeepsTheSettingsOfAFileInAnyEncodingTheGameReadsAndLeavesADamagedOneAlone)
{
    const std::string opened = "UNLOCKED MAP=" + std::to_string(levelNameHash("level001.pkg"));
    const struct {
        std::string bytes;
        bool isKept;
    } cases[] = {
        {"\xEF\xBB\xBFVOLUME=2\nPLAYER NAME=Zo\xC3\xAB\n", true},
        {std::string("\xFE\xFF\0V\0=\0"
                     "2\0\n",
                     10),
         true},
        {"VOLUME=2\nPLAYER NAME=Zo", false},
        {"VOLUME=2\njunk\n", false},
    };
    for (const auto& [bytes, isKept] : cases) {
        const ScratchFolder folder;
        addCommandSources(folder);
        const fs::path user = folder.sources().parent_path() / "player";
        const fs::path settings = user / userFileName("_settings.dat");
        DataRoot(user).write(settings.filename().string(), bytes);

        const test::Outcome outcome = packCommand(folder.sources(), folder.output(), {"--open-levels", user});
        EXPECT_EQ(outcome.status, isKept ? 0 : 1) << outcome.log;
        const std::string after = readFile(settings);
        if (!isKept) {
            EXPECT_EQ(after, bytes);
            EXPECT_THAT(outcome.log, HasSubstr(settings.string() + ": is "));
            continue;
        }
        std::u16string wide(after.size() / 2 - 1, u'\0');
        std::memcpy(wide.data(), after.data() + 2, wide.size() * 2);
        const std::string kept = bytes.starts_with("\xEF") ? "PLAYER NAME=Zo\xC3\xAB\r\n" : "V=2\r\n";
        EXPECT_THAT(encodeUtf8(wide), testing::AllOf(HasSubstr(kept), HasSubstr(opened + "\r\n")));
    }
}

TEST(PackCommand, SaysWhyATrackOrARunIsRefused)
{
    const struct {
        std::initializer_list<Edit> edits;
        std::string message;
    } refusals[]{
        {{{"[-80, 0, 0], wired = true", "[-80, 0, 0]"}, {"0|engine coach", "0|tram coach"}},
         "dat:7: no train may make this run: 'tram coach' of line 9 is electric, and 'west' has no wires; "
         "give "
         "it wired = true in the layout"},
        {{{", wired = true", ""}, {", wired = true", ""}, {"0|engine coach", "0|tram coach"}},
         "dat:7: no train may make this run: 'tram coach' of line 9 is electric, and 'west' and 'east' have "
         "no "
         "wires; give them wired = true in the layout"},
        {{{"rail_west rail_east tg1|tm60", "rail_west rail_east tg1|tm60\nrail_east rail_west"}},
         "dat:8: no train may make this run: no line of [predef_trains] lists its number, 1, and each of "
         "them "
         "lists others"},
        // Its loop of 11 m radius begins 10 m behind the mouth, and a vehicle is 3.1 m wide.
        {{{"[-80, 0, 0]", "[-100, 0, 0]"}},
         "toml:5: 'west' leaves the board at [-117.1, -19.4]: behind its mouth a portal's track winds down "
         "below "
         "the board, and needs 25 m of board behind the mouth and 26 m to the side of it that faces the "
         "board's "
         "middle"},
        {{{"from = \"halt\" }", "from = [-14, 0, 5] }"}},
         "toml:6: 'halt' meets 'fork' at an angle of 5.0°, at 'fork.toe', the points' toe; points are laid "
         "from "
         "their toe, facing their branches"},
    };
    for (const auto& [edits, message] : refusals) {
        const ScratchFolder folder;
        addCommandSources(folder);
        editLevel(folder, edits);
        const test::Outcome outcome = packCommand(folder.sources(), folder.output());
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.log, (folder.sources() / "levels/level001.").string() + message + '\n');
    }
}

} // namespace
} // namespace ferrovane::packer
