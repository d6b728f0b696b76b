#include "base/text.h"
#include "game/core/level_catalog.h"
#include "game/core/user_files.h"
#include "packer/halt_level.h"
#include "support/program.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <cstring>
#include <map>

namespace ferrovane::packer {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

/// The halt as the training level and as level001, with all else that the packer's command needs: the key
/// script, a list of pictures, and models of the vehicles.
void addCommandSources(const ScratchFolder& folder, Edit edit = {})
{
    addHaltSources(folder, edit);
    folder.addSource("levels/training.toml", kLayout);
    folder.addSource("levels/training.dat", kDefinition);
    folder.addSource("levels/training.sc", "");
    folder.addSource("keys.sc", "bind key_w step_forward\n");
    folder.addSource("textures/variants.toml", "[styles]\n[pictures]\n[skies]\nclear = []\n");
    for (const auto& [wagon, model] : {std::pair{"a", "diesel"}, {"b", "electric"}, {"c", "coach"}})
        folder.addSource(std::string("vehicles/us/") + wagon + ".toml",
                         readFile(std::string(FERROVANE_DATA_SOURCES "/vehicles/us/") + model + ".toml"));
}

test::Outcome packCommand(const fs::path& sources, const fs::path& root, std::vector<std::string> more = {})
{
    std::vector<std::string> words{test::buildFolder() / "ferrovane-pack", sources, root};
    words.insert(words.end(), more.begin(), more.end());
    return test::runProgram(words);
}

/// Every entry in and below the folder, links not followed, with the bytes of each file and the target of
/// each link.
std::map<fs::path, std::string> contentsOf(const fs::path& folder)
{
    std::map<fs::path, std::string> contents;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const fs::path name = entry.path().lexically_relative(folder);
        if (entry.is_symlink())
            contents[name] = "-> " + fs::read_symlink(entry.path()).string();
        else
            contents[name] = entry.is_regular_file() ? readFile(entry.path()) : "folder";
    }
    return contents;
}

std::vector<fs::path> namesIn(const fs::path& folder)
{
    std::vector<fs::path> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}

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

    void breakLevel(const ScratchFolder& folder) const
    {
        editLevel(folder, edits);
        if (!missing.empty())
            fs::remove(folder.sources() / missing);
    }
};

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

TEST(PackCommand, ReplacesOnlyAFolderThatIsEmptyOrADataRoot)
{
    const ScratchFolder folder;
    addCommandSources(folder);
    DataRoot(folder.output()).write("notes.txt", "mine");
    const test::Outcome refused = packCommand(folder.sources(), folder.output());
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.log, HasSubstr("holds files but is no data root"));
    EXPECT_EQ(namesIn(folder.output()), std::vector<fs::path>{"notes.txt"});
}

TEST(PackCommand, ReplacesTheDataRootWholeThroughItsLinkAndSaysWhatItWrote)
{
    const ScratchFolder folder;
    addCommandSources(folder);
    const fs::path scratch = folder.sources().parent_path();
    ASSERT_EQ(packCommand(folder.sources(), folder.output()).status, 0);
    DataRoot(folder.output()).write("textures/stale.png", "left from an earlier pack");
    fs::create_directory_symlink("root", scratch / "played");

    const test::Outcome outcome = packCommand(folder.sources(), scratch / "played");
    EXPECT_EQ(outcome.status, 0) << outcome.log;
    EXPECT_TRUE(fs::is_symlink(scratch / "played"));
    EXPECT_FALSE(fs::exists(folder.output() / "textures/stale.png"));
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
