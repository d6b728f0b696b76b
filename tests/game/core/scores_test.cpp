/*
 * Checks score tables and the file that holds them: ranking, replacement of the player's own
 * entry, the stored format, and what happens to a file that cannot be read. On disk a file is a
 * 4-byte checksum and a scrambled body of 32768 UTF-16 units, whose text ends at "|". The fixture
 * builds and opens such files apart from ScoresFile, so both directions are checked against
 * literal text. A load comes before a save: it fills the tables by level hash, holds on to those
 * of levels that are not installed, and decides whether saving is allowed.
 */
#include "base/crc32.h"
#include "game/core/scores_file.h"
#include "support/memory.h"
#include "support/test_host.h"

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

namespace ferrovane::test {
namespace {

using testing::ElementsAre;
using testing::Field;
using SortMode = ScoreTable::SortMode;

TEST(ScoreTable, KeepsTheOwnBestAndLetsAnEqualResultReplaceIt)
{
    // The own entry holds 630 with an extra of 800. When higher is better and the scores are
    // equal, a larger extra loses (801) and an equal one replaces (800). When lower is better, 630
    // with 900 replaces.
    const struct {
        SortMode mode;
        std::uint32_t score, extra;
        bool replaces;
    } cases[] = {
        {SortMode::LowerIsBetter, 631, 0, false},    {SortMode::LowerIsBetter, 630, 900, true},
        {SortMode::LowerIsBetter, 629, 0, true},     {SortMode::HigherIsBetter, 629, 0, false},
        {SortMode::HigherIsBetter, 630, 801, false}, {SortMode::HigherIsBetter, 630, 800, true},
        {SortMode::HigherIsBetter, 631, 900, true},
    };
    for (const auto& [mode, score, extra, replaces] : cases) {
        ScoreTable table(mode);
        table.add({.score = 5, .playerName = u"rival"});
        EXPECT_EQ(table.findOwnEntry(), nullptr);
        table.add({.score = 630, .extra = 800, .playerName = u"old", .own = true, .code = "DE"});

        EXPECT_EQ(table.submit({.score = score, .extra = extra, .playerName = u"new"}), replaces) << score;
        EXPECT_EQ(table.findOwnEntry()->playerName, replaces ? u"new" : u"old");
        // The new entry is submitted without a code, so "DE" must come from the old one.
        EXPECT_EQ(table.findOwnEntry()->code, "DE");
        EXPECT_EQ(table.entries().size(), 2u);
    }
}

TEST(ScoreTable, RanksByScoreThenExtraThenName)
{
    const auto ranking = [](SortMode mode) {
        ScoreTable table(mode);
        for (const ScoreEntry& entry :
             {ScoreEntry{2, 5, 0, u"c"}, {2, 5, 0, u"b"}, {2, 7, 0, u"d"}, {1, 6, 0, u"a"}})
            table.add(entry);
        table.sort();
        std::u16string names;
        for (const ScoreEntry& entry : table.entries())
            names += entry.playerName;
        return names;
    };
    // b and c are equal but for their names, which decide. With the same score, the larger extra
    // puts d before b when lower is better, and after c when higher is better.
    EXPECT_EQ(ranking(SortMode::LowerIsBetter), u"adbc");
    EXPECT_EQ(ranking(SortMode::HigherIsBetter), u"bcda");
}

struct Scores : testing::Test, TestHost {
    ScoresFile file;
    std::vector<LevelRecord> levels = twoLevels();

    static std::vector<LevelRecord> twoLevels() { return {{.hash = 11}, {.hash = 4000000000}}; }

    /// A file with a sound checksum around any text.
    static std::string sealed(std::u16string text)
    {
        // Lines end in a zero unit in the file; the literals have \n in its place.
        std::ranges::replace(text, u'\n', u'\0');
        text.resize(32768, u'#');
        const auto body = std::as_writable_bytes(std::span(text));
        // The checksum is taken over the scrambled bytes, as they lie in the file, so scrambling
        // has to come first.
        scrambleScoreBuffer(body);
        const std::uint32_t crc = crc32Buffer(body);
        return std::string(reinterpret_cast<const char*>(&crc), 4)
            .append(reinterpret_cast<const char*>(body.data()), body.size());
    }

    std::u16string storedText() const
    {
        std::u16string text(32768, 0);
        user.read(file.name()).copy(reinterpret_cast<char*>(text.data()), 65536, 4);
        // Scrambling a second time restores the text.
        scrambleScoreBuffer(std::as_writable_bytes(std::span(text)));
        return text.substr(0, text.find(u'|') + 1);
    }
};

TEST_F(Scores, AreStoredAsScrambledLinesAndComeBackTheSame)
{
    ASSERT_TRUE(file.loadScores(levels));
    levels[0].timeAttackScores.submit({.score = 83456, .fingerprint = 4294967295, .playerName = u" Ž : b"});
    levels[0].timeAttackScores.add(
        {.score = 7, .wagonsetCode = "cz", .entryId = 9, .code = "D:E", .flag = true});
    levels[1].freeRunScores.submit({.score = 12, .extra = 800, .playerName = u"x"});
    ASSERT_TRUE(file.saveScores(levels));

    // An entry line holds id, score, flag, own, fingerprint, wagon set, code and, after " : ", the
    // name; FR lines add the extra after the score. Score 7 is stored before 83456 though it was
    // added later. The colons in "D:E" and in the name must not mislead the reader.
    std::u16string expected =
        u"V 1 2\nL 2\nTA 11 2\nI 9 7 1 0 0 cz D:E : \nI 0 83456 0 1 4294967295 us NCTR :  Ž : b\n"
        u"CH 11 0\nFR 11 0\nTA 4000000000 0\nCH 4000000000 0\n"
        u"FR 4000000000 1\nI 0 12 800 0 1 0 us NCTR : x\n|";
    std::ranges::replace(expected, u'\n', u'\0');
    EXPECT_EQ(storedText(), expected);
    EXPECT_EQ(user.read(file.name()).size(), 65540u);
    // The octal escapes spell the digits of 83456 as UTF-16 bytes, with a zero between them; found
    // like this, they would show an unscrambled body.
    EXPECT_EQ(user.read(file.name()).find(std::string("8\0003\0004\0005\0006", 9)), std::string::npos);

    std::vector<LevelRecord> loaded = twoLevels();
    ASSERT_TRUE(ScoresFile().loadScores(loaded));
    EXPECT_EQ(loaded[0].timeAttackScores.entries(), levels[0].timeAttackScores.entries());
    EXPECT_EQ(loaded[1].freeRunScores.entries(), levels[1].freeRunScores.entries());
    EXPECT_FALSE(user.has(file.name() + ".bad"));
}

TEST_F(Scores, AFileThatDoesNotLoadWholeIsCopiedAsideFirst)
{
    const std::u16string start = u"V 1 2\nL 1\nTA 11 1\nI 0 5 0 1 0 us NCTR : x\n";
    std::string flipped = sealed(start + u"CH 11 0\nFR 11 0\n|");
    // This byte lies in the "#" padding, far behind the "|", and still has to fail the checksum.
    flipped[40000] ^= 1;
    // kept counts the entries in the first table after the load: what was read before the fault
    // stays in levels.
    const struct {
        std::string bytes;
        const char* reason;
        std::size_t kept;
    } cases[] = {
        {"", "cut short", 0},
        {flipped.substr(0, 65539), "cut short", 0},
        {flipped, "checksum", 0},
        {sealed(u"V 1 3\nL 0\n|"), "another version", 0},
        {sealed(u""), "malformed", 0},
        {sealed(start + u"FR 11 0\n|"), "malformed", 1},
        {sealed(start + u"CH 11 4294967295\n|"), "malformed", 1},
        {sealed(start + u"CH 11 1\nI 0 5 0 1 0 toolong NCTR : x\nFR 11 0\n|"), "malformed", 1},
    };
    // Each in its turn, and no copy takes the place of an earlier one.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& [bytes, reason, kept] = cases[i];
        log.clear();
        levels = twoLevels();
        user.write(file.name(), bytes);

        EXPECT_FALSE(file.loadScores(levels)) << reason;
        EXPECT_EQ(levels[0].timeAttackScores.entries().size(), kept) << reason;
        EXPECT_TRUE(file.saveScores(levels));
        const std::string copy = setAsideName(file.name(), static_cast<int>(i) + 1);
        EXPECT_EQ(logged("it was copied to '" + copy + "'"), 1) << reason;
        EXPECT_EQ(logged(reason), 1) << reason;
    }
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(user.read(setAsideName(file.name(), static_cast<int>(i) + 1)), cases[i].bytes) << i;
}

TEST_F(Scores, OfALevelThatIsNotInstalledAreCarriedOnUntilItIsAgain)
{
    // A level of another data root between the two that are installed, and one more at the end.
    const std::u16string entry = u"I 0 5 0 1 0 us NCTR : ";
    // The number after L does not limit the tables: 3 stands over four levels here, and the save
    // below writes 2, its installed levels, over the same four.
    user.write(file.name(),
               sealed(u"V 1 2\nL 3\nTA 11 1\n" + entry + u"a\nCH 11 0\nFR 11 0\n" + u"TA 77 1\n" + entry +
                      u"b\nCH 77 0\nFR 77 0\n" + u"TA 4000000000 0\n" + u"CH 4000000000 1\n" + entry +
                      u"c\nFR 4000000000 0\nTA 78 0\nCH 78 0\n" + u"FR 78 1\nI 0 5 6 0 1 0 us NCTR : d\n|"));
    ASSERT_TRUE(file.loadScores(levels));
    EXPECT_EQ(levels[0].timeAttackScores.entries().size(), 1u);
    EXPECT_EQ(levels[1].checkPointScores.entries().size(), 1u);
    EXPECT_EQ(logged("holds the tables of 2 levels that are not installed"), 1);
    ASSERT_TRUE(file.saveScores(levels));
    EXPECT_FALSE(user.has(file.name() + ".bad"));

    // Installed levels come first, in the order of levels; the carried ones follow in the order
    // they had in the file.
    std::u16string expected = u"V 1 2\nL 2\nTA 11 1\n" + entry + u"a\nCH 11 0\nFR 11 0\n" +
                              u"TA 4000000000 0\nCH 4000000000 1\n" + entry + u"c\nFR 4000000000 0\n" +
                              u"TA 77 1\n" + entry + u"b\nCH 77 0\nFR 77 0\n" +
                              u"TA 78 0\nCH 78 0\nFR 78 1\nI 0 5 6 0 1 0 us NCTR : d\n|";
    std::ranges::replace(expected, u'\n', u'\0');
    EXPECT_EQ(storedText(), expected);

    // Installed again, its tables are its own once more.
    std::vector<LevelRecord> more = {{.hash = 78}, {.hash = 11}, {.hash = 77}, {.hash = 4000000000}};
    ASSERT_TRUE(ScoresFile().loadScores(more));
    EXPECT_EQ(more[0].freeRunScores.entries().at(0).playerName, u"d");
    EXPECT_EQ(more[2].timeAttackScores.entries().at(0).playerName, u"b");
    EXPECT_EQ(more[3].checkPointScores.entries().at(0).playerName, u"c");
}

TEST_F(Scores, AFileOfAQuarterGigabyteAndMoreIsCopiedAsideWholeThroughSmallBlocks)
{
    // A start of its own, then a hole in the disk, to one byte past 257 MiB.
    std::string start(70000, '\0');
    // The slow second term makes neighbouring 256-byte stretches differ, so a block copied twice
    // or out of place would show.
    for (std::size_t i = 0; i < start.size(); ++i)
        start[i] = static_cast<char>(i * 7 + i / 251);
    user.write(file.name(), start);
    const std::uintmax_t size = (std::uintmax_t{257} << 20) + 1;
    std::filesystem::resize_file(user / file.name(), size);

    // The hole reads as zeros, which a reader that holds the file keeps in memory page by page.
    const long long growth = peakGrowthOf([&] { EXPECT_FALSE(file.loadScores(levels)); });
    EXPECT_LT(growth, 4 << 20) << "the file is " << size << " bytes: a few blocks of it are enough";
    const std::filesystem::path copy = user / (file.name() + ".bad");
    ASSERT_TRUE(std::filesystem::exists(copy));
    ASSERT_EQ(std::filesystem::file_size(copy), size);
    std::ifstream copied(copy, std::ios::binary);
    std::string copiedStart(start.size(), '\0');
    copied.read(copiedStart.data(), static_cast<std::streamsize>(copiedStart.size()));
    EXPECT_EQ(copiedStart, start);
    EXPECT_EQ(logged("fails its checksum; it was copied to"), 1);
    EXPECT_TRUE(file.saveScores(levels));
    EXPECT_EQ(user.read(file.name()).size(), 65540u);
    std::filesystem::remove(copy);
}

TEST_F(Scores, ABadFileThatCannotBeCopiedStays)
{
    // A disk with no room for the copy.
    user.write(file.name(), "precious");
    // Writing past the limit raises SIGXFSZ, which ends the process by default; ignored, it turns
    // into a failed write.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit unlimited{};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    // 4 bytes are too few for a copy of the 8 in the file. The hard limit stays as it was, since a
    // process without privileges could not raise it again.
    const rlimit diskFull{4, unlimited.rlim_max};
    setrlimit(RLIMIT_FSIZE, &diskFull);
    EXPECT_FALSE(file.loadScores(levels));
    // Lifted before the save, so that the refusal there comes from the failed copy and not from
    // the limit.
    setrlimit(RLIMIT_FSIZE, &unlimited);

    EXPECT_FALSE(file.saveScores(levels));
    EXPECT_EQ(user.read(file.name()), "precious");
    EXPECT_EQ(logged("it stays, and this run's scores will not be saved"), 1);
}

TEST_F(Scores, FillTheBodyToItsLastUnitAndNoFurther)
{
    file.loadScores(levels);
    ScoreTable& table = levels[0].checkPointScores;
    // An entry with an empty name gives the length of everything else; the units left behind "|"
    // are the room for a name.
    table.submit({});
    file.saveScores(levels);
    const std::size_t room = 32768 - storedText().size();

    // An equal result replaces the own entry, so the table keeps one line and its name fills the
    // body exactly.
    table.submit({.playerName = std::u16string(room, u'x')});
    EXPECT_TRUE(file.saveScores(levels));
    table.submit({.playerName = std::u16string(room + 1, u'y')});
    EXPECT_FALSE(file.saveScores(levels));
    EXPECT_EQ(logged("do not fit"), 1);

    // The refused save must have left the file as it was, with the name of x in it.
    levels = twoLevels();
    EXPECT_TRUE(file.loadScores(levels));
    EXPECT_THAT(levels[0].checkPointScores.entries(),
                ElementsAre(Field(&ScoreEntry::playerName, std::u16string(room, u'x'))));
}

} // namespace
} // namespace ferrovane::test
