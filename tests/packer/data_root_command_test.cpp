#include "packer/pack_command.h"
#include "packer/pack_record.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <chrono>

namespace ferrovane::packer {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

/// The packer as an author runs it, whom permission bits bind, and who owns every file below the folder. As
/// root, that is uid 65534: the files become its own, and it runs a copy of the packer that lies where it
/// may, whatever folder the build is in.
class Author {
public:
    explicit Author(const fs::path& folder)
    {
        if (geteuid() != 0)
            return;
        lchown(folder.c_str(), kNobody, kNobody);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
            lchown(entry.path().c_str(), kNobody, kNobody);
        fs::copy_file(test::buildFolder() / "ferrovane-pack", programs_ / "ferrovane-pack");
        fs::permissions(programs_.path(),
                        fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    }

    std::vector<std::string> command() const
    {
        if (geteuid() != 0)
            return {};
        return {"setpriv",
                "--reuid=65534",
                "--regid=65534",
                "--clear-groups",
                "--",
                programs_ / "ferrovane-pack"};
    }

private:
    test::TempFolder programs_;
};

/// What stood in the way of the data root, and the packer's word on it after the root's path.
struct Stranger {
    std::string what;
    /// Makes the folder that the packer is asked to replace, beside the sources.
    void (*make)(const ScratchFolder& folder);
    std::string message;
};

void packedOnce(const ScratchFolder& folder)
{
    ASSERT_EQ(packCommand(folder.sources(), folder.output()).status, 0);
}

const Stranger kStrangers[]{
    {"the author's own copy of the sources",
     [](const ScratchFolder& folder) {
         fs::copy(folder.sources(), folder.output(), fs::copy_options::recursive);
         DataRoot(folder.output()).write("levels/level001.sc", "set gv_rain 1\n");
     },
     ": holds sources ('levels/level001.toml'), and a folder of sources is never a data root: give a new or "
     "empty folder, or a data root that the packer wrote"},
    {"a home folder with a stray key script",
     [](const ScratchFolder& folder) {
         folder.root().write("keys.sc", "bind key_w step_forward\n");
         folder.root().write(".bashrc", "alias ll='ls -l'\n");
         folder.root().write("Documents/letter.txt", "Dear Ann");
     },
     ": holds what no pack wrote there: .bashrc, Documents/, keys.sc; a data root is replaced whole, so move "
     "them out of it, or give a new or empty folder"},
    {"a data root that also holds the author's notes, drafts and repository",
     [](const ScratchFolder& folder) {
         packedOnce(folder);
         folder.root().write("notes.txt", "the west portal needs a signal");
         folder.root().write("drafts/level002.toml", "title = \"Later\"\n");
         folder.root().write(".git/HEAD", "ref: refs/heads/main\n");
         fs::create_symlink(folder.sources(), folder.output() / "textures" / "mine");
     },
     ": holds what no pack wrote there: .git/, drafts/, notes.txt, textures/mine (a link); a data root is "
     "replaced whole, so move them out of it, or give a new or empty folder"},
    {"a data root with a packed file that the author changed, and many files of theirs",
     [](const ScratchFolder& folder) {
         packedOnce(folder);
         // One letter of it, so that only its checksum tells.
         std::string script = folder.packed("keys.sc");
         script.replace(script.find("key_w"), 5, "key_s");
         folder.root().write("keys.sc", script);
         for (const char* name : {"a", "b", "c", "d", "e", "f"})
             folder.root().write(std::string("wagons/") + name, name);
     },
     ": holds what no pack wrote there: keys.sc (changed since it was packed), wagons/a, wagons/b, "
     "wagons/c, wagons/d and 2 more; a data root is replaced whole, so move them out of it, or give a new or "
     "empty folder"},
    {"a data root that the packer wrote before it kept a record",
     [](const ScratchFolder& folder) {
         packedOnce(folder);
         fs::remove(folder.output() / kPackRecordName);
     },
     ": was packed by an earlier packer, which kept no record of what it wrote, so files of yours in it "
     "cannot be told from its own: move out what you keep, remove the folder, and pack again"},
};

TEST(PackCommand, ReplacesAFolderOnlyWhenAllInItIsWhatAnEarlierPackWroteThere)
{
    for (const Stranger& stranger : kStrangers) {
        const ScratchFolder folder;
        addCommandSources(folder);
        stranger.make(folder);
        const fs::path scratch = folder.sources().parent_path();
        const auto before = contentsOf(scratch);

        const test::Outcome outcome = packCommand(folder.sources(), folder.output());
        EXPECT_EQ(outcome.status, 1) << stranger.what;
        EXPECT_EQ(outcome.log, folder.output().string() + stranger.message + '\n') << stranger.what;
        EXPECT_EQ(outcome.output, "") << stranger.what;
        EXPECT_TRUE(contentsOf(scratch) == before) << stranger.what;
    }
}

TEST(PackCommand, ReplacesAnEmptyFolderAndAnEarlierDataRootFromWhichTheAuthorRemovedFiles)
{
    const ScratchFolder folder;
    addCommandSources(folder);
    fs::create_directory(folder.output());
    ASSERT_EQ(packCommand(folder.sources(), folder.output()).status, 0);
    const auto packed = contentsOf(folder.output());
    EXPECT_TRUE(packed.contains(kPackRecordName));

    fs::remove_all(folder.output() / "wagons");
    fs::remove(folder.output() / "level001.pkg");
    const test::Outcome outcome = packCommand(folder.sources(), folder.output());
    EXPECT_EQ(outcome.status, 0) << outcome.log;
    EXPECT_TRUE(contentsOf(folder.output()) == packed);
}

TEST(PackCommand, SaysWhenItsFoldersAreGivenWrongly)
{
    const ScratchFolder folder;
    addCommandSources(folder);
    packedOnce(folder);
    const fs::path scratch = folder.sources().parent_path();
    const fs::path earlier = scratch / "earlier";
    fs::copy(folder.output(), earlier, fs::copy_options::recursive);
    fs::remove(earlier / kPackRecordName);
    const auto before = contentsOf(scratch);

    const struct {
        fs::path sources;
        fs::path root;
        std::vector<std::string> more;
        std::string message;
    } mistakes[]{
        {folder.sources(),
         "",
         {},
         "DATA_ROOT: is empty: give the folder to write, a new one or an earlier data root"},
        {folder.sources(),
         scratch / "more",
         {"--open-levels", ""},
         "--open-levels: is empty: give the user folder to write the settings file into"},
        {folder.output(),
         scratch / "more",
         {},
         folder.output().string() + ": is a data root that the packer wrote, not sources: give the folder of "
                                    "sources that it was packed from, such as data/"},
        {earlier,
         scratch / "more",
         {},
         earlier.string() + ": is a data root that the packer wrote, not sources: give the folder of sources "
                            "that it was packed from, such as data/"},
        {folder.sources(),
         folder.output() / "textures" / "more",
         {},
         (folder.output() / "textures" / "more").string() + ": is in the data root '" +
             folder.output().string() +
             "', which is replaced whole: give the new one a folder apart from it"},
    };
    for (const auto& [sources, root, more, message] : mistakes) {
        const test::Outcome outcome = packCommand(sources, root, more);
        EXPECT_NE(outcome.status, 0) << message;
        EXPECT_THAT(outcome.log, testing::StartsWith(message + '\n'));
        EXPECT_TRUE(contentsOf(scratch) == before) << message;
    }
}

TEST(PackCommand, RemovesTheWorkFoldersOfPacksThatNoLongerRun)
{
    const ScratchFolder folder;
    addCommandSources(folder);
    packedOnce(folder);
    const fs::path scratch = folder.sources().parent_path();
    const auto workFolder = [&](const std::string& name) {
        DataRoot(scratch / name).write("textures/skybox01_cubic.png", "half written");
        return scratch / name;
    };
    const std::string ended = std::to_string(test::endedProcess());
    const std::string endedToo = std::to_string(test::endedProcess());

    workFolder(".root.new-" + ended);
    workFolder(".root.old-" + ended);
    // A killed pack's number that has gone to a process started long after the pack last wrote.
    const test::Sleeper successor;
    fs::last_write_time(workFolder(".root.new-" + std::to_string(successor.pid())),
                        fs::file_time_type::clock::now() - std::chrono::hours(1));

    // What stays: a pack that still runs (this test, started before its folder), what another data root's
    // packs left, and what only looks like a work folder.
    workFolder(".root.new-" + std::to_string(getpid()));
    workFolder(".other.new-" + ended);
    workFolder(".root.new-" + ended + "x");
    workFolder(".root.new--" + ended);
    DataRoot(scratch).write(".root.new-" + endedToo, "a file");
    workFolder("kept");
    fs::create_directory_symlink("kept", scratch / (".root.old-" + endedToo));
    const auto kept = contentsOf(scratch / "kept");

    const test::Outcome outcome = packCommand(folder.sources(), folder.output());
    EXPECT_EQ(outcome.status, 0) << outcome.log;
    std::vector<fs::path> left{".other.new-" + ended,
                               ".root.new--" + ended,
                               ".root.new-" + ended + "x",
                               ".root.new-" + endedToo,
                               ".root.new-" + std::to_string(getpid()),
                               ".root.old-" + endedToo,
                               "kept",
                               "root",
                               "sources"};
    std::ranges::sort(left);
    EXPECT_EQ(namesIn(scratch), left);
    EXPECT_TRUE(contentsOf(scratch / "kept") == kept);
}

TEST(PackCommand, NamesTheDataRootAndTheReasonWhenAFolderOnItsWayCannotBeWritten)
{
    const struct {
        std::string readOnly;
        std::string root;
        std::string reason;
    } refusals[]{
        {"root", "root", "cannot be replaced, since it cannot be written: Permission denied"},
        {"root/textures", "root",
         "cannot be replaced, since its folder 'textures' cannot be written: "
         "Permission denied"},
        {"", "root", "cannot be replaced, since the folder 'SCRATCH' cannot be written: Permission denied"},
        {"", "new/root", "cannot be made, since the folder 'SCRATCH' cannot be written: Permission denied"},
    };
    for (auto [readOnly, root, reason] : refusals) {
        const ScratchFolder folder;
        addCommandSources(folder);
        packedOnce(folder);
        const fs::path scratch = folder.sources().parent_path();
        const Author author(scratch);
        fs::permissions(scratch / readOnly,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        const auto before = contentsOf(scratch);

        const test::Outcome outcome = packCommand(folder.sources(), scratch / root, {}, author.command());
        fs::permissions(scratch / readOnly, fs::perms::owner_write, fs::perm_options::add);
        if (const std::size_t at = reason.find("SCRATCH"); at != std::string::npos)
            reason.replace(at, 7, scratch.string());
        EXPECT_EQ(outcome.status, 1) << reason;
        EXPECT_EQ(outcome.log, (scratch / root).string() + ": " + reason + '\n');
        EXPECT_TRUE(contentsOf(scratch) == before) << reason;
    }
}

TEST(PackCommand, SaysWhatItCannotReadAndWhy)
{
    const struct {
        std::string unreadable;
        std::string named;
        std::string reason;
    } refusals[]{
        {"sources/sounds", "sources/sounds", "cannot be read: Permission denied"},
        {"sources/textures/ui", "sources/textures/ui", "cannot be read: Permission denied"},
        {"sources/levels/level001.toml", "sources/levels/level001.toml", "cannot be read: Permission denied"},
        {"root/keys.sc", "root",
         "cannot be replaced, since 'keys.sc' in it cannot be read: Permission denied; "},
        {"root/textures/ui", "root",
         "cannot be replaced, since 'textures/ui/' in it cannot be read: Permission denied; "},
    };
    for (const auto& [unreadable, named, reason] : refusals) {
        const ScratchFolder folder;
        addCommandSources(folder);
        packedOnce(folder);
        const fs::path scratch = folder.sources().parent_path();
        const Author author(scratch);
        const auto before = contentsOf(folder.output());
        fs::permissions(scratch / unreadable, fs::perms::all, fs::perm_options::remove);

        const test::Outcome outcome = packCommand(folder.sources(), folder.output(), {}, author.command());
        fs::permissions(scratch / unreadable, fs::perms::owner_all, fs::perm_options::add);
        EXPECT_EQ(outcome.status, 1) << unreadable;
        EXPECT_THAT(outcome.log, testing::StartsWith((scratch / named).string() + ": " + reason))
            << unreadable;
        EXPECT_TRUE(contentsOf(folder.output()) == before) << unreadable;
    }
}

TEST(PackCommand, OpensTheLevelsOnlyOnceTheNewDataRootIsInPlace)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "it takes root to give the data root to an account that does not pack";
    const ScratchFolder folder;
    addCommandSources(folder);
    const fs::path scratch = folder.sources().parent_path();
    const fs::path root = scratch / "shared" / "root";
    const fs::path player = scratch / "player";
    fs::create_directories(player);
    const Author author(scratch);
    ASSERT_EQ(packCommand(folder.sources(), root, {}, author.command()).status, 0);
    // The author may write everywhere, but in a shared folder only the owner of an entry may move it, and the
    // data root is root's own: the new one cannot take its place.
    for (const fs::path& owned : {root.parent_path(), root})
        lchown(owned.c_str(), 0, 0);
    fs::permissions(root.parent_path(), fs::perms::all | fs::perms::sticky_bit);
    fs::permissions(root, fs::perms::all);
    const auto before = contentsOf(scratch);

    const test::Outcome outcome =
        packCommand(folder.sources(), root, {"--open-levels", player}, author.command());
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.log, root.string() + ": cannot be replaced: Operation not permitted\n");
    EXPECT_TRUE(contentsOf(scratch) == before);
}

TEST(PackCommand, RefusesAUserFolderInTheSourcesOrThatIsAFileBeforeItPacks)
{
    const struct {
        std::string player;
        std::string message;
    } refusals[]{
        {"sources/player",
         ": is in the sources 'SOURCES': give the game's user folder a place apart from them"},
        {"sources", ": is in the sources 'SOURCES': give the game's user folder a place apart from them"},
        {"player.txt", ": is no folder: give the folder that the game is played with, or a new one"},
        {"player.txt/player", ": cannot be made, since 'SCRATCH/player.txt' is no folder"},
    };
    for (auto [player, message] : refusals) {
        const ScratchFolder folder;
        addCommandSources(folder);
        const fs::path scratch = folder.sources().parent_path();
        DataRoot(scratch).write("player.txt", "a plain file");
        // A fault that the pack itself would meet, so that it is said only if the pack begins.
        fs::remove(folder.sources() / "levels/training.sc");
        const auto before = contentsOf(scratch);

        const test::Outcome outcome =
            packCommand(folder.sources(), folder.output(), {"--open-levels", scratch / player});
        if (const std::size_t at = message.find("SOURCES"); at != std::string::npos)
            message.replace(at, 7, folder.sources().string());
        if (const std::size_t at = message.find("SCRATCH"); at != std::string::npos)
            message.replace(at, 7, scratch.string());
        EXPECT_EQ(outcome.status, 1) << player;
        EXPECT_EQ(outcome.log, (scratch / player).string() + message + '\n');
        EXPECT_TRUE(contentsOf(scratch) == before) << player;
    }
}

TEST(PackCommand, RefusesAUserFolderThatCannotBeWrittenBeforeItPacks)
{
    const struct {
        std::string readOnly;
        std::string player;
        std::string message;
    } refusals[]{
        {"player", "player", ": cannot be written: Permission denied"},
        {"locked", "locked/player",
         ": cannot be made, since the folder 'SCRATCH/locked' cannot be written: Permission denied"},
    };
    for (auto [readOnly, player, message] : refusals) {
        const ScratchFolder folder;
        addCommandSources(folder);
        const fs::path scratch = folder.sources().parent_path();
        fs::create_directories(scratch / readOnly);
        const Author author(scratch);
        fs::permissions(scratch / readOnly,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        const auto before = contentsOf(scratch);

        const test::Outcome outcome = packCommand(folder.sources(), folder.output(),
                                                  {"--open-levels", scratch / player}, author.command());
        fs::permissions(scratch / readOnly, fs::perms::owner_write, fs::perm_options::add);
        if (const std::size_t at = message.find("SCRATCH"); at != std::string::npos)
            message.replace(at, 7, scratch.string());
        EXPECT_EQ(outcome.status, 1) << player;
        EXPECT_EQ(outcome.log, (scratch / player).string() + message + '\n');
        // No data root is made that the player's settings would not open.
        EXPECT_TRUE(contentsOf(scratch) == before) << player;
    }
}

} // namespace
} // namespace ferrovane::packer
