/*
 * Runs the packer as a program on small sets of sources and checks its exit status, its log, its
 * output and the files it leaves. The tests share one pattern: a ScratchFolder gets good sources,
 * one thing is changed or broken, the command runs, and contentsOf or namesIn shows what became of
 * the folders. A refused pack must leave the data root as it was, or unmade, with no stray files
 * beside it. The later tests turn to the player's settings file, which the option --open-levels
 * rewrites in a user folder.
 */
#include "base/text.h"
#include "game/core/level_catalog.h"
#include "game/core/user_files.h"
#include "packer/pack_command.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <thread>

namespace ferrovane::packer {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

/// Each edit in whichever of the level's two files holds its text.
void editLevel(const ScratchFolder& folder, std::initializer_list<Edit> edits)
{
    // Both files are read and written back even when no edit fits them, so both must exist when
    // this is called. An edit whose text is in neither file is passed over without a word: a
    // misspelt one shows only when the expected refusal does not come.
    for (const char* name : {"levels/level001.toml", "levels/level001.dat"}) {
        std::string text = readFile(folder.sources() / name);
        // The edits run in order on the same text, and each replaces the first place it finds. To
        // change two places alike, give the edit twice: the second finds the next one, as with the
        // two portals' \", wired = true\" further down.
        for (const Edit& edit : edits)
            if (const std::size_t at = text.find(edit.from); at != std::string::npos)
                text.replace(at, edit.from.size(), edit.to);
        folder.addSource(name, text);
    }
}

/// A level changed in its track definition, and broken.
struct BrokenSource {
    // Names the row in a failed check.
    std::string what;
    // An initializer_list only points at its elements. Here the braces fill the aggregate
    // directly, which keeps the elements alive as long as the table; a list assigned later from a
    // temporary would dangle.
    std::initializer_list<Edit> edits;
    /// Removed after the edits.
    std::string missing;
    // A part of the log, not the whole, so a row may leave out what varies, such as the scratch
    // folder's path.
    std::string message;
    /// Written after the edits, with its text.
    std::string added = {};
    // The two defaults let a row stop after its message when it adds no file.
    std::string addedText = {};

    void breakLevel(const ScratchFolder& folder) const
    {
        // The edits come first because they write both level files again: a track definition
        // removed before them would be needed by editLevel and then come back. The added file
        // comes last, so that a row can take one file away and put another in its place, as the
        // row does that turns train_sound.toml into train_sounds.toml.
        editLevel(folder, edits);
        if (!missing.empty())
            fs::remove(folder.sources() / missing);
        if (!added.empty())
            folder.addSource(added, addedText);
    }
};

using namespace std::string_view_literals;

// This must stand above the table. Within one source file, objects that are built at run time are
// built in the order of their definitions, and a table built first would read a string that is not
// there yet.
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
    // The vehicles: each number as the game plays it, and each refusal naming the line to mend.
    {"a top speed that the game would pass over",
     {},
     {},
     "a.cfg:4: 'fw_speed' is a number from 0 to 1000, not '1001'",
     "wagons/us/a.cfg",
     "d1 250\nd2 700\nd3 950\nfw_speed 1001\nbw_speed 30\n"},
    {"a backing speed that the game would pass over",
     {},
     {},
     "a.cfg:5: 'bw_speed' is a number from 0 to 1000, not '5000'",
     "wagons/us/a.cfg",
     "d1 250\nd2 700\nd3 950\nfw_speed 50\nbw_speed 5000\n"},
    {"an acceleration below the least",
     {},
     {},
     "a.cfg:6: 'fw_accel' is a number from 0.05 to 1000, not '0.04'",
     "wagons/us/a.cfg",
     "d1 250\nd2 700\nd3 950\nfw_speed 50\nbw_speed 30\nfw_accel 0.04\n"},
    {"no braking at all",
     {},
     {},
     "a.cfg:6: 'bw_accel' is a number from 0.05 to 1000, not '0'",
     "wagons/us/a.cfg",
     "d1 250\nd2 700\nd3 950\nfw_speed 50\nbw_speed 30\nbw_accel 0\n"},
    {"a coach with its bogies at one place",
     {},
     {},
     "c.cfg:2: 'd2' is a number from 1 to 100000, not '0'",
     "wagons/us/c.cfg",
     "d1 250\nd2 0\nd3 1050\n"},
    {"a flag that the game would read as no",
     {},
     {},
     "c.cfg:4: 'biohazard' is 1 or 0, not '2'",
     "wagons/us/c.cfg",
     "d1 250\nd2 800\nd3 1050\nbiohazard 2\n"},
    {"half a flag",
     {},
     {},
     "b.cfg:6: 'electric' is 1 or 0, not '0.5'",
     "wagons/us/b.cfg",
     "d1 250\nd2 700\nd3 950\nfw_speed 50\nbw_speed 30\nelectric 0.5\n"},
    {"a rear bogie behind the rear coupler",
     {},
     {},
     "c.cfg:3: this gives 'd2' 100000 on line 2 and 'd3' 1050 on line 3, so the rear bogie would lie behind "
     "the rear coupler",
     "wagons/us/c.cfg",
     "d1 250\nd2 100000\nd3 1050\n"},
    {"a rear coupler ahead of the rear bogie that the game puts by default",
     {},
     {},
     "c.cfg:2: this gives no 'd2' (so 2500) and 'd3' 1050 on line 2, so the rear bogie would lie behind "
     "the rear coupler",
     "wagons/us/c.cfg",
     "d1 250\nd3 1050\n"},
    {"a locomotive that cannot go forward",
     {},
     {},
     "a.cfg:4: this gives 'fw_speed' 0 on line 4 and 'bw_speed' 30 on line 5: a locomotive has both speeds "
     "above 0, and a wagon without a motor neither",
     "wagons/us/a.cfg",
     "d1 250\nd2 700\nd3 950\nfw_speed 0\nbw_speed 30\n"},
    {"a locomotive that cannot back",
     {},
     {},
     "a.cfg:4: this gives 'fw_speed' 50 on line 4 and no 'bw_speed' (so 0): a locomotive has both speeds",
     "wagons/us/a.cfg",
     "d1 250\nd2 700\nd3 950\nfw_speed 50\n"},
    {"a locomotive without speeds",
     {},
     {},
     "level001.dat:9: a train begins with a locomotive, and 'a' is none: ",
     "wagons/us/a.cfg",
     "d1 250\nd2 700\nd3 950\n"},
    {"a coach whose front coupler is the default",
     {},
     {},
     "c.toml:3: this passes the front coupler, reaching x = 250: ",
     "wagons/us/c.cfg",
     "d2 800\nd3 1050\n"},
    {"a coach 100 m long",
     {},
     {},
     "level001.dat:7: 'rail_west' is too short for its trains: it needs over 249 m for 'engine coach' of "
     "line "
     "9, and is 142 m long: the 'length' of the portal 'west' (",
     "wagons/us/c.cfg",
     "d1 250\nd2 800\nd3 10000\n"},
    {"a coach 100 m long, named by its own lines",
     {},
     {},
     "left out; 'engine coach' is 114.5 m long, and its longest vehicle, 'c', 102.5 m, of 'd1' 250 on line 1 "
     "and 'd3' 10000 on line 3 in ",
     "wagons/us/c.cfg",
     "d1 250\nd2 800\nd3 10000\n"},
    {"a train of dangerous goods that is given a station",
     {},
     {},
     "level001.dat:9: 'engine coach' carries dangerous goods, which call at no station, and may make the run "
     "of line 7, which calls at 'tg1'",
     "wagons/us/c.cfg",
     "d1 250\nd2 800\nd3 1050\nbiohazard 1\n"},
    {"a substitution given twice",
     {},
     {},
     "train_subs.cfg:7: [coach] is given on line 5 already",
     "train_subs.cfg",
     "[engine]\n@us;x;a\n[tram]\n@us;x;b\n[coach]\n@us;x;c\n[coach]\n@us;x;a\n"},
    {"a set given twice in one substitution",
     {},
     {},
     "train_subs.cfg:5: [coach] gives the set 'us' on line 4 already",
     "train_subs.cfg",
     "[engine]\n@us;x;a\n[coach]\n@us;x;c\n@us;x;b\n"},
    {"a substitution's name without its end, whose line the game would give to the one above",
     {},
     {},
     "train_subs.cfg:3: a section's name ends with ']'",
     "train_subs.cfg",
     "[engine]\n@us;x;a\n[coach\n@us;x;c\n"},
    {"a definition above every substitution",
     {},
     {},
     "train_subs.cfg:1: a definition stands for the [name] above it, and this has none",
     "train_subs.cfg",
     "@us;x;c\n[engine]\n@us;x;a\n[coach]\n@us;x;c\n"},
    {"a definition of four fields, which the game would pass over",
     {},
     {},
     "train_subs.cfg:4: expected @wagonset;description;wagons",
     "train_subs.cfg",
     "[engine]\n@us;x;a\n[coach]\n@us;x;y;c\n"},
    {"an exit without a colour",
     {{"rail_east io FF8A1E", "rail_east io"}},
     {},
     "level001.dat:5: an exit needs a colour, RRGGBB or randcl: without one the game draws it in FF0000, the "
     "red of a signal at danger"},
    {"a station in the red of a signal",
     {{"tg1 rail_halt E8409A", "tg1 rail_halt FF0000"}},
     {},
     "level001.dat:11: FF0000 is the red of a signal at danger: give a station another colour"},
    {"an exit in the blue of the wires",
     {{"rail_west io 0000FF", "rail_west io 2F7FD0"}},
     {},
     "level001.dat:4: 2F7FD0 is the blue of the wires on the map: give an exit another colour"},
    {"a station in an exit's colour",
     {{"tg1 rail_halt E8409A", "tg1 rail_halt FF8A1E"}},
     {},
     "level001.dat:11: FF8A1E is the colour of the exit 'rail_east' already: give a station another"},
    {"a house off the board",
     {{"[landscape]\n", "[landscape]\nbuildings = [{ kind = \"house\", at = [118, 30, 0] }]\n"}},
     {},
     "level001.toml:15: this stands off the board at ["},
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
    {"a title of a blank that does not break",
     {{"title = \"Halt\"", "title = \"\\u00A0\""}},
     {},
     "level001.toml:1: a title is the level's name in the level select, and this one shows none"},
    {"a title with letters that the game's font lacks",
     {{"title = \"Halt\"", "title = \"Zwei Flüsse – 中\""}},
     {},
     "level001.toml:1: the game's font has no '中' (U+4E2D), and would show a box for it"},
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
    {"a marker that the game shows over a train, removed",
     {},
     "textures/icons/exit_train.svg",
     "textures: the game shows the texture 'icons/exit_train', and nothing here makes it"},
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
    // Each row has its own scratch folder, so that what one row breaks cannot reach the next.
    for (const BrokenSource& broken : kBrokenSources) {
        const ScratchFolder folder;
        addCommandSources(folder);
        // The good sources must pack first. This gives the later comparison something to compare,
        // and shows that a refusal comes from the row's own fault.
        ASSERT_EQ(packCommand(folder.sources(), folder.output()).status, 0);
        const auto before = contentsOf(folder.output());
        // Guards against a comparison that would pass because hardly anything had been packed.
        ASSERT_GT(before.size(), 20u);

        broken.breakLevel(folder);
        const test::Outcome outcome = packCommand(folder.sources(), folder.output());
        EXPECT_EQ(outcome.status, 1) << broken.what;
        EXPECT_THAT(outcome.log, HasSubstr(broken.message)) << broken.what;
        // The line that tells what was written belongs to a pack that succeeded; a refusal speaks
        // in the log alone.
        EXPECT_EQ(outcome.output, "") << broken.what;
        // The maps are compared inside EXPECT_TRUE, since EXPECT_EQ would print the bytes of the
        // packed files when they differ.
        EXPECT_TRUE(contentsOf(folder.output()) == before) << broken.what;
        // A folder or file in which the packer prepared its work would show up here, beside the
        // root.
        EXPECT_EQ(namesIn(folder.output().parent_path()), (std::vector<fs::path>{"root", "sources"}))
            << broken.what;
    }
}

TEST(PackCommand, RefusesAPipeInTheSourcesOrTheDataRootWithoutWaitingOnIt)
{
    // The names are relative to the scratch folder. The message is too, and is matched at the very
    // start of the log with that folder's path before it.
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
        // mkfifo fails when the name is taken, so the plain file has to go first. One pipe takes
        // the place of a level's script, the other that of a file which the first pack left in the
        // data root.
        fs::remove(pipe);
        ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
        // This is taken after the pipe is in place. contentsOf does not open a pipe, which is no
        // regular file, but notes it as \"folder\"; reading it would hang the test itself.
        const auto before = contentsOf(folder.output());
        // Should the packer wait on the pipe, it is let go after a while, and again each time it waits anew,
        // so that the test ends. A writer opens only while a reader waits.
        std::atomic<bool> packed = false;
        std::atomic<bool> waited = false;
        // Opening a pipe to read blocks until someone opens it to write. This thread plays that
        // writer, so that a packer which does wait makes the test fail and not hang.
        std::thread release([&] {
            for (int tenths = 0; !packed; ++tenths) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                // The first 50 rounds, about five seconds, only sleep. A pack that ends within
                // that time is never touched, and from the round after them the pipe is tried ten
                // times a second.
                if (tenths < 50)
                    continue;
                // With O_NONBLOCK, opening to write fails at once while nobody has the pipe open
                // to read. Success therefore proves that the packer was waiting, and closing the
                // writer gives it the end of the file, so that it can go on.
                if (const int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0) {
                    waited = true;
                    close(writer);
                }
            }
        });

        const test::Outcome outcome = packCommand(folder.sources(), folder.output());
        // The thread runs until it sees this, so it must be set before the join, or the join would
        // never return. Only after the join is 'waited' final.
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
        // Neither the root nor the two folders below it exist yet. After the refusal only the
        // sources may be there, so none of the three may have been made on the way.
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
    // The link leads into the sources from outside them. The operating system takes link/.. to the
    // parent of the link's target, which is the sources; shortening the path as text would give
    // the scratch folder and miss that.
    fs::create_directory_symlink(folder.sources() / "levels", scratch / "link");
    // The whole scratch folder is compared, since the refused roots lie both inside the sources
    // and around them. contentsOf notes a link by its target and does not follow it, so the levels
    // are counted once.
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
    // A second level made from the same good files, so that the first pack writes a level002.pkg
    // for the second pack to take away.
    for (const char* extension : {".toml", ".dat", ".sc"})
        fs::copy_file(folder.sources() / ("levels/level001" + std::string(extension)),
                      folder.sources() / ("levels/level002" + std::string(extension)));
    ASSERT_EQ(packCommand(folder.sources(), folder.output()).status, 0);
    // Without this the check below, that the file is gone, would hold even if it had never been
    // there.
    ASSERT_TRUE(fs::exists(folder.output() / "level002.pkg"));
    // The author takes a level out of the sources, and a packed file out of the data root.
    for (const char* extension : {".toml", ".dat", ".sc"})
        fs::remove(folder.sources() / ("levels/level002" + std::string(extension)));
    fs::remove(folder.output() / "keys.sc");
    // The target is relative to the link's own folder, so 'played' leads to the data root beside
    // it.
    fs::create_directory_symlink("root", scratch / "played");

    const test::Outcome outcome = packCommand(folder.sources(), scratch / "played");
    EXPECT_EQ(outcome.status, 0) << outcome.log;
    // The link itself must outlive the pack: the folder behind it is replaced, and not the link by
    // a folder.
    EXPECT_TRUE(fs::is_symlink(scratch / "played"));
    // Files of an earlier pack do not linger: a level that left the sources leaves the root too,
    // and the deleted keys.sc is there again.
    EXPECT_FALSE(fs::exists(folder.output() / "level002.pkg"));
    EXPECT_TRUE(fs::exists(folder.output() / "keys.sc"));
    EXPECT_EQ(namesIn(scratch), (std::vector<fs::path>{"played", "root", "sources"}));
    // Two levels and the shared files: scripts, train set, wagons, substitutions, skies, catalogue.
    const auto packed = contentsOf(folder.output());
    // Everything in the root that is no folder counts as a file written, so the number needs no
    // change here when the packer writes one more file.
    const auto files =
        std::ranges::count_if(packed, [](const auto& entry) { return entry.second != "folder"; });
    // The message names the real folder and not the link that the command was given, hence the
    // canonical path.
    EXPECT_EQ(outcome.output,
              fmt::format("Wrote {} files to {}, with 2 levels in the menu: training, level001\n", files,
                          fs::canonical(folder.output()).string()));
}

TEST(PackCommand, RefusesALevelThatTheMenuWouldNeverReach)
{
    // Each stray is a copy of the good level001, so that only its name can be at fault. The first
    // two show that a gap is named by its first absent level: for level102 it is level100.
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
        // Nothing was packed before in this folder, so a refusal must not even make the data root.
        EXPECT_FALSE(fs::exists(folder.output())) << level;
    }
}

TEST(PackCommand, OpensEveryLevelInTheUserFolderItIsAskedForAndKeepsItsOtherSettings)
{
    const ScratchFolder folder;
    addCommandSources(folder);
    const fs::path user = folder.sources().parent_path() / "player";
    // The file's name depends on the account that runs the test, so it is built by the same
    // functions and not written out.
    const fs::path settings =
        user / userFileName("_settings.dat", lookUpAccount().name); // as the game names it
    // UTF-16, low byte first, behind its byte order mark. The lengths are given because a string
    // made from a plain literal would stop at the first NUL: 10 units make 20 bytes, and 16 make
    // 32. The literals break before a digit, as \\0 followed by 2 would be read as the single
    // octal escape \\02.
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
    // VOLUME stays as it was, while the old value 1 of UNLOCKED MAP gives way to the hash of the
    // last level's file name. The line is replaced, not given a second time.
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
    // Four files that can be read, by their marks or without one, and two that cannot. The lengths
    // count the NUL bytes: the mark and the three units of V=2 make 8 bytes, and 7 cut the last
    // unit in half. In the last case \\xC3 opens a sequence of two bytes in UTF-8, and '(' cannot
    // be its second.
    const struct {
        std::string bytes;
        bool isKept;
    } cases[] = {
        {"\xEF\xBB\xBFVOLUME=2\nPLAYER NAME=Zo\xC3\xAB\n", true},
        {std::string("\xFE\xFF\0V\0=\0"
                     "2\0\n",
                     10),
         true},
        // As an editor leaves it: the last line without its end, a note of the player's among the settings.
        {"# a note\nV=2", true},
        {std::string("\xFF\xFE"
                     "V\0=\0"
                     "2\0",
                     8),
         true},
        // As no editor leaves it: cut in a unit, or bytes that are no text.
        {std::string("\xFF\xFE"
                     "V\0=\0"
                     "2",
                     7),
         false},
        {"VOLUME=2\n\xC3(\n", false},
    };
    for (const auto& [bytes, isKept] : cases) {
        const ScratchFolder folder;
        addCommandSources(folder);
        const fs::path user = folder.sources().parent_path() / "player";
        const fs::path settings = user / userFileName("_settings.dat", lookUpAccount().name);
        DataRoot(user).write(settings.filename().string(), bytes);

        const test::Outcome outcome = packCommand(folder.sources(), folder.output(), {"--open-levels", user});
        EXPECT_EQ(outcome.status, isKept ? 0 : 1) << outcome.log;
        const std::string after = readFile(settings);
        // A file that cannot be read in full must keep its bytes, as writing back the part that
        // was understood would lose the player's other settings. The command then fails and says
        // so.
        if (!isKept) {
            EXPECT_EQ(after, bytes);
            EXPECT_THAT(outcome.log,
                        testing::ContainsRegex(settings.string() + ": [a-z ]+; it is left as it is"));
            continue;
        }
        // Whatever the encoding was, the file is saved in UTF-16. Half the bytes, less one unit,
        // leaves out the byte order mark, and the copy starts after its 2 bytes: a file of 12
        // bytes holds 5 units of text.
        std::u16string wide(after.size() / 2 - 1, u'\0');
        std::memcpy(wide.data(), after.data() + 2, wide.size() * 2);
        // Only the first case opens with \\xEF, and its name with an ë shows that letters beyond
        // ASCII survive. Lines that ended in \\n, or in nothing, are expected with \\r\\n.
        const std::string kept = bytes.starts_with("\xEF") ? "PLAYER NAME=Zo\xC3\xAB\r\n" : "V=2\r\n";
        EXPECT_THAT(encodeUtf8(wide), testing::AllOf(HasSubstr(kept), HasSubstr(opened + "\r\n")));
    }
}

/// Sources to pack, and beside them a user folder where the pack opens their levels.
struct PackForAPlayer {
    // The members below are set before this body runs, so the sources go into a folder that exists
    // already.
    PackForAPlayer() { addCommandSources(folder); }

    test::Outcome pack() const
    {
        return packCommand(folder.sources(), folder.output(), {"--open-levels", user});
    }

    // The order of these four matters twice. Each path is built from the member above it, and
    // members are set in the order of their declarations; and the tests unpack the struct by
    // position, so a new or moved member changes what their names stand for.
    ScratchFolder folder;
    fs::path scratch = folder.sources().parent_path();
    // Only a path: nothing makes the folder here, so a test that needs it must create it before
    // the pack.
    fs::path user = scratch / "player";
    fs::path settings = user / userFileName("_settings.dat", lookUpAccount().name);
};

/// A settings file as the game writes it.
std::string settingsBytes(std::u16string_view lines)
{
    // The units are copied as they lie in memory, so the byte order is the machine's own. A line
    // such as VOLUME=2 with its ending is 10 units, which with the mark makes 22 bytes.
    const std::u16string text = u"\uFEFF" + std::u16string(lines);
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

TEST(PackCommand, SavesTheSettingsAsTheGameDoesKeepingTheirModeAndTheirLink)
{
    const std::string opened = "UNLOCKED MAP=" + std::to_string(levelNameHash("level001.pkg"));
    const struct {
        const char* what;
        bool isLink;
        fs::perms mode;
    } cases[] = {
        {"a link to a private file", true, fs::perms::owner_read | fs::perms::owner_write},
        {"a file that only its owner may change", false,
         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read},
    };
    for (const auto& [what, isLink, mode] : cases) {
        SCOPED_TRACE(what);
        const PackForAPlayer run;
        const auto& [folder, scratch, user, settings] = run;
        // The file that really holds the settings. For a link it lies in a folder of its own, so
        // that the checks can tell the link's neighbours from the file's.
        const fs::path saved = isLink ? scratch / "store" / "settings.dat" : settings;
        DataRoot(saved.parent_path()).write(saved.filename().string(), settingsBytes(u"VOLUME=2\r\n"));
        // The mode is set only after the file is written, as the second case takes away even the
        // owner's right to write.
        fs::permissions(saved, mode);
        fs::create_directories(user);
        if (isLink)
            fs::create_symlink("../store/settings.dat", settings);
        // What a killed pack left beside the file.
        const fs::path left = saved.string() + "." + std::to_string(test::endedProcess()) + ".new";
        // The name carries the number of a process that has ended, which tells this file from one
        // that a running pack still uses. The check of the folder's names further down expects it
        // to be gone.
        DataRoot(saved.parent_path()).write(left.filename().string(), "");

        const test::Outcome outcome = run.pack();
        EXPECT_EQ(outcome.status, 0) << outcome.log;
        EXPECT_EQ(readFile(saved), settingsBytes(u"VOLUME=2\r\n" + widenString(opened) + u"\r\n"));
        // The new text must not cost the file its mode: a private file stays private, and one that
        // is read-only stays so although its text has changed.
        EXPECT_EQ(fs::symlink_status(saved).permissions(), mode);
        EXPECT_EQ(fs::is_symlink(settings), isLink);
        // Both folders are checked, as a temporary file might be left beside the link as well as
        // beside its target.
        EXPECT_EQ(namesIn(saved.parent_path()), std::vector<fs::path>{saved.filename()});
        EXPECT_EQ(namesIn(user), std::vector<fs::path>{settings.filename()});
    }
}

/// A small file system of its own at that folder, for as long as this lives.
class Mount {
public:
    explicit Mount(const fs::path& folder) : folder_(folder)
    {
        fs::create_directories(folder);
        // Mounting takes rights that a test often lacks. A failure is only remembered, so that the
        // test can ask isMounted and skip.
        isMounted_ = mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~Mount()
    {
        // Detaching takes the file system out of the tree at once, even while something still
        // holds a file in it open, where a plain unmount would fail as busy.
        if (isMounted_)
            umount2(folder_.c_str(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time.
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;

    bool isMounted() const { return isMounted_; }

    /// Fills it to the last byte.
    void fill() const
    {
        std::FILE* filler = std::fopen((folder_ / "filler").c_str(), "wb");
        // 64 KB is sixteen blocks of this size, so the loop ends soon.
        const std::string block(4096, 'x');
        // Each block is flushed at once. Otherwise it might wait in the stream's buffer, and the
        // error for a full disk would come later than the write that caused it. The first short
        // write or failed flush ends the loop.
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
               std::fflush(filler) == 0) {
        }
        std::fclose(filler);
    }

private:
    fs::path folder_;
    bool isMounted_ = false;
};

TEST(PackCommand, RefusesSettingsThatCannotBeSavedBeforeItReplacesTheDataRoot)
{
    const struct {
        const char* what;
        // The start of the message after the settings' path. The first stops at the quote, as the
        // folder that the link leads to follows it.
        std::string reason;
    } cases[] = {
        {"a link into a folder that any account can write", "cannot be written: it links to '"},
        {"a full user folder", "cannot be written: No space left on device"},
    };
    for (const auto& [what, reason] : cases) {
        SCOPED_TRACE(what);
        const PackForAPlayer run;
        const auto& [folder, scratch, user, settings] = run;
        // Declared after 'run', so it is destroyed first: the file system is unmounted before the
        // scratch folder around it goes.
        std::optional<Mount> small;
        // The reason's last word tells the two cases apart.
        if (reason.ends_with("device")) {
            small.emplace(user);
            // Skipping leaves the whole test, not just this round. The case of the link needs no
            // such rights and stands first in the table, so it has been checked by then.
            if (!small->isMounted())
                GTEST_SKIP() << "it takes root to mount a small file system for the user folder";
            // The order counts: a file written before the mount would be hidden beneath it, and
            // after the filling there would be no room for it.
            DataRoot(user).write(settings.filename().string(), settingsBytes(u"VOLUME=2\r\n"));
            small->fill();
        } else {
            // The link's target is an ordinary settings file. What bars it is its folder, which is
            // opened to all accounts on the next line.
            DataRoot(scratch / "open_to_all").write("settings.dat", settingsBytes(u"VOLUME=2\r\n"));
            fs::permissions(scratch / "open_to_all", fs::perms::all);
            fs::create_directories(user);
            fs::create_symlink("../open_to_all/settings.dat", settings);
        }
        const auto before = contentsOf(scratch);

        const test::Outcome outcome = run.pack();
        EXPECT_EQ(outcome.status, 1) << outcome.log;
        EXPECT_THAT(outcome.log, testing::StartsWith(settings.string() + ": " + reason));
        EXPECT_THAT(outcome.output, testing::Not(HasSubstr("Wrote")));
        // The sources are good, so a pack that looked at the settings only at the end would have
        // made the data root by now.
        EXPECT_FALSE(fs::exists(folder.output()));
        EXPECT_TRUE(contentsOf(scratch) == before);
    }
}

TEST(PackCommand, OpensNoLevelsForAnAccountWhoseNameCannotBeLookedUp)
{
    // Under another name the settings would be a stray file that no game of the player's reads.
    const ScratchFolder folder;
    addCommandSources(folder);
    const fs::path user = folder.sources().parent_path() / "player";
    // The folder is made beforehand, since namesIn below has to list it to show that it stayed
    // empty.
    fs::create_directories(user);

    // The words that start the packer are wrapped, so that the lookup of accounts fails with EIO
    // for this one program and not for the test.
    const test::Outcome outcome =
        packCommand(folder.sources(), folder.output(), {"--open-levels", user},
                    test::withUnreachableAccounts({test::buildFolder() / "ferrovane-pack"}));
    EXPECT_EQ(outcome.status, 1) << outcome.log;
    EXPECT_THAT(outcome.log, HasSubstr(user.string() +
                                       ": cannot tell which settings file is the player's: the "
                                       "account's name cannot be looked up (" +
                                       std::strerror(EIO) + "); nothing is written there"));
    EXPECT_TRUE(namesIn(user).empty());
    EXPECT_FALSE(fs::exists(folder.output()));
}

TEST(PackCommand, SaysWhyATrackOrARunIsRefused)
{
    // The messages start with the file's extension, because the check puts the path up to
    // \"level001.\" before them. In the second row the same edit stands twice, so that each of the
    // two portals loses its wires.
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
        // The whole log is compared here and not a part of it, so one fault must give one message
        // and no others after it.
        EXPECT_EQ(outcome.log, (folder.sources() / "levels/level001.").string() + message + '\n');
    }
}

} // namespace
} // namespace ferrovane::packer
