// Damaged copies of the files that the game reads go through the real launcher and module, one damage a run.
// Each run must end in play or in a message that says what is wrong, never in a crash, a sanitizer's report
// or a hang, and the player's own files must stay readable.

#include "base/crc32.h"
#include "base/data_file_header.h"
#include "base/text.h"
#include "engine/services/files.h"
#include "game/core/level_catalog.h"
#include "game/core/scores_file.h"
#include "game/core/scores_text.h"
#include "game/core/user_files.h"
#include "playthroughs/observations.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>

namespace ferrovane::test {
namespace {

namespace fs = std::filesystem;
using namespace script;
using testing::AllOf;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

enum class Mutation { Truncated, Emptied, FlippedBytes, HugeNumbers, NegativeNumbers, OverlongLines };

constexpr std::array kAllMutations{Mutation::Truncated,   Mutation::Emptied,         Mutation::FlippedBytes,
                                   Mutation::HugeNumbers, Mutation::NegativeNumbers, Mutation::OverlongLines};

const char* nameOf(Mutation mutation)
{
    constexpr std::array kNames{"Truncated",   "Emptied",         "FlippedBytes",
                                "HugeNumbers", "NegativeNumbers", "OverlongLines"};
    return kNames[static_cast<std::size_t>(mutation)];
}

bool isTextual(Mutation mutation)
{
    return mutation >= Mutation::HugeNumbers;
}

constexpr std::string_view kByteOrderMark = "\xFF\xFE";

template <typename Char>
bool isDigit(Char c)
{
    return c >= '0' && c <= '9';
}

/// Each number becomes negative, or by turns one just past 32 bits, one past 64 and one past the largest
/// float. Only the first run of digits of a number changes sign, so that "1.5" and "2e-3" stay numbers.
template <typename Char>
std::basic_string<Char> replaceNumbers(const std::basic_string<Char>& text, bool negative)
{
    constexpr std::array<std::string_view, 3> kHuge{"2147483648", "99999999999999999999", "1e39"};
    std::basic_string<Char> changed;
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (!isDigit(text[i])) {
            changed += text[i++];
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        const Char before = start > 0 ? text[start - 1] : Char(' ');
        if (!negative) {
            const std::string_view huge = kHuge[count++ % kHuge.size()];
            changed.append(huge.begin(), huge.end());
        } else if (before == Char('.') || before == Char('-') || before == Char('+') || before == Char('e') ||
                   before == Char('E')) {
            changed.append(text, start, i - start);
        } else {
            changed.append(1, Char('-')).append(text, start, i - start);
        }
    }
    return changed;
}

/// Every third line runs on for thousands of copies of its last character: more than any reader's buffer.
template <typename Char>
std::basic_string<Char> lengthenLines(const std::basic_string<Char>& text)
{
    constexpr std::size_t kExtra = 5000;
    std::basic_string<Char> changed;
    std::size_t count = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find(Char('\n'), start), text.size());
        std::basic_string<Char> line = text.substr(start, end - start);
        const std::size_t body = line.size() - (!line.empty() && line.back() == Char('\r'));
        if (count++ % 3 == 1)
            line.insert(body, kExtra, body > 0 ? line[body - 1] : Char('x'));
        changed += line;
        if (end < text.size())
            changed += Char('\n');
        start = end + 1;
    }
    return changed;
}

/// The same seed each time, so that a failure can be repeated.
template <typename Char>
std::basic_string<Char> flipBytes(std::basic_string<Char> text)
{
    std::mt19937 random(20261229);
    const std::size_t flips = std::max<std::size_t>(8, text.size() / 64);
    for (std::size_t i = 0; i < flips && !text.empty(); ++i) {
        Char& unit = text[random() % text.size()];
        unit = static_cast<Char>(unit ^ static_cast<Char>(1 + random() % 255));
    }
    return text;
}

template <typename Char>
std::basic_string<Char> mutateText(const std::basic_string<Char>& text, Mutation mutation)
{
    switch (mutation) {
    case Mutation::Truncated:
        return text.substr(0, text.size() * 2 / 5 | 1); // an odd length cuts a wide character in two
    case Mutation::Emptied:
        return {};
    case Mutation::FlippedBytes:
        return flipBytes(text);
    case Mutation::HugeNumbers:
    case Mutation::NegativeNumbers:
        return replaceNumbers(text, mutation == Mutation::NegativeNumbers);
    case Mutation::OverlongLines:
        return lengthenLines(text);
    }
    return text;
}

std::u16string asWide(std::string_view bytes)
{
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    return text;
}

std::string asBytes(std::u16string_view text)
{
    return {reinterpret_cast<const char*>(text.data()), text.size() * 2};
}

/// The numbers in a package's JSON chunk change as text; the lengths of the chunk and the file follow.
std::string mutatePackage(const std::string& bytes, Mutation mutation)
{
    constexpr std::size_t kJsonStart = 20;
    std::uint32_t jsonLength = 0;
    std::memcpy(&jsonLength, bytes.data() + 12, sizeof jsonLength);
    std::string json = mutateText(bytes.substr(kJsonStart, jsonLength), mutation);
    json.resize((json.size() + 3) / 4 * 4, ' ');
    const std::string rest = bytes.substr(kJsonStart + jsonLength);
    const auto word = [](std::size_t value) {
        const auto word32 = static_cast<std::uint32_t>(value);
        return std::string(reinterpret_cast<const char*>(&word32), sizeof word32);
    };
    return bytes.substr(0, 8) + word(kJsonStart + json.size() + rest.size()) + word(json.size()) + "JSON" +
           json + rest;
}

/// A signed file is signed again, so that its reader meets the damage; a wide one is changed by its
/// characters where the damage is to the text.
std::string mutateFile(std::string_view name, const std::string& bytes, Mutation mutation)
{
    if (name.ends_with(".pkg") && isTextual(mutation))
        return mutatePackage(bytes, mutation);
    if (bytes.starts_with(kDataFileSignature))
        return signDataFile(name, mutateText(bytes.substr(kDataFileHeaderSize + 1), mutation));
    if (bytes.starts_with(kByteOrderMark) && isTextual(mutation))
        return std::string(kByteOrderMark) +
               asBytes(mutateText(asWide(std::string_view(bytes).substr(kByteOrderMark.size())), mutation));
    return mutateText(bytes, mutation);
}

/// A run that ends well has come into a level, whose clock its script's `labels` printed. A run stopped by a
/// signal, a sanitizer or the guard against a hang fails.
void expectPlayOrAClearMessage(const Outcome& outcome)
{
    EXPECT_THAT(outcome.log, AllOf(Not(HasSubstr("Sanitizer")), Not(HasSubstr("runtime error"))));
    if (outcome.status == 0) {
        EXPECT_THAT(outcome.output, ContainsRegex("label: [0-9]+:[0-9]+:[0-9]+")) << outcome.log;
    } else {
        EXPECT_EQ(outcome.status, 1) << outcome.log;
        EXPECT_THAT(outcome.lastLine(), StartsWith("ferrovane: "));
    }
}

constexpr int kWallClockLimit = 120; // seconds; a healthy run takes a few, even under the sanitizers

/// The real launcher on that data root and the player's files, stopped if it hangs, with these variables
/// ("NAME=VALUE") added to its environment.
Outcome runGuarded(const fs::path& dataRoot, const TempFolder& user, std::string_view lines,
                   const std::vector<std::string>& environment = {})
{
    const TempFolder folder;
    folder.write("script", lines);
    std::vector<std::string> words = headlessCommand(dataRoot, user, folder / "script");
    words.insert(words.begin(), {"timeout", "-s", "KILL", std::to_string(kWallClockLimit)});
    if (!environment.empty()) {
        words.insert(words.begin(), environment.begin(), environment.end());
        words.insert(words.begin(), "env");
    }
    return runProgram(words);
}

/// Into a level of time attack, and a few seconds of its trains. The first level in the list is the training
/// with its tutorial; the next is the first of the campaign.
std::string playLevel(bool training)
{
    return "wait 3\n" + clickMenu(18) + clickMenu(18) + (training ? "" : selectNextLevel()) + startLevel() +
           "wait 8\nlabels\n";
}

const fs::path& starterData()
{
    static const fs::path root = buildFolder() / "data";
    return root;
}

/// The starter data set's file of that name.
std::string starterFile(std::string_view name)
{
    const std::optional<std::string> bytes = engine::readWholeFile(starterData() / name);
    if (!bytes)
        throw std::runtime_error("no starter file " + std::string(name));
    return *bytes;
}

std::string settingsName()
{
    return userFileName("_settings.dat", lookUpAccount().name);
}

/// The data root's files are links to the starter data set, but for the one that is damaged.
struct DamagedData {
    DamagedData(std::string_view name, std::string_view bytes)
    {
        data.linkStarterData();
        data.write(name, bytes);
        unlockEveryLevel(user);
    }

    TempFolder data;
    TempFolder user;
};

struct DataCase {
    std::string file;
    Mutation mutation;
};

void PrintTo(const DataCase& damage, std::ostream* out)
{
    *out << damage.file << ' ' << nameOf(damage.mutation);
}

std::vector<DataCase> dataCases()
{
    // What a level reads as it starts, what the menus read, and what the module reads as it starts.
    const std::vector<std::string> textFiles{
        "level001.dat",      "intro.dat",     "train_subs.cfg",        "wagons/us/steam.cfg",
        "ui_strings_en.dat", "pkg_infos.dat", "uipresets/default.cfg", "ptcl/chimney.cfg",
        "keys.sc",           "level_def.sc",  "level001.sc",           "tutorial.dat",
        "demo.dat"};
    std::vector<DataCase> cases;
    for (const char* file : {"level001.pkg", "trains_us.pkg"})
        for (const Mutation mutation : kAllMutations)
            if (mutation != Mutation::OverlongLines) // its JSON is one line
                cases.push_back({file, mutation});
    for (const std::string& file : textFiles)
        for (const Mutation mutation : kAllMutations)
            cases.push_back({file, mutation});
    return cases;
}

std::string caseName(std::string file, Mutation mutation)
{
    std::ranges::replace_if(
        file, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return file + '_' + nameOf(mutation);
}

class DamagedDataFile : public testing::TestWithParam<DataCase> {};

TEST_P(DamagedDataFile, EndsInPlayOrInAClearMessage)
{
    const DataCase& damage = GetParam();
    const DamagedData game(damage.file, mutateFile(damage.file, starterFile(damage.file), damage.mutation));
    const Outcome outcome = runGuarded(game.data.path(), game.user, playLevel(damage.file == "tutorial.dat"));
    expectPlayOrAClearMessage(outcome);
    EXPECT_THAT(game.user.read(settingsName()), HasSubstr(asBytes(u"UNLOCKED MAP=")));
}

INSTANTIATE_TEST_SUITE_P(Each, DamagedDataFile, testing::ValuesIn(dataCases()),
                         [](const auto& row) { return caseName(row.param.file, row.param.mutation); });

/// How many lines of the log hold the text.
int linesWith(const Outcome& outcome, std::string_view text)
{
    const std::vector<std::string_view> lines = splitTokens("\n", outcome.log);
    return static_cast<int>(std::ranges::count_if(
        lines, [&](std::string_view line) { return line.find(text) != std::string_view::npos; }));
}

TEST(DamagedDemoScript, TakesANumberOfMoreDigitsThanAFloatHoldsForAWrongLine)
{
    // Into the first sequence, which plays first: the camera's place and then its speed. Read as a NaN or an
    // infinity, they would break the menu's background; left out, they leave the flight as it was.
    const std::string starter = starterFile("demo.dat");
    std::string damaged = starter;
    const std::size_t firstCamera = damaged.find('\n', damaged.find(" camera -")) + 1;
    damaged.insert(firstCamera, "0:00.0 camera 0." + std::string(45, '1') + " 4600 -13000 0 0.33 1\n" +
                                    "0:00.0 move 1234567890123456789012345678901234567890 0 0 26\n");
    const std::string lines = "wait 2\nprint camera\n" + playLevel(false);
    const auto play = [&lines](const std::string& script) {
        const DamagedData game("demo.dat", script);
        return runGuarded(game.data.path(), game.user, lines);
    };
    const Outcome outcome = play(damaged);

    expectPlayOrAClearMessage(outcome);
    EXPECT_EQ(linesWith(outcome, "E/TKV unrecognized command or wrong syntax, skipping"), 2) << outcome.log;
    const std::vector<std::string> sights = printed(outcome, "camera");
    ASSERT_EQ(sights.size(), 1u) << outcome.output;
    EXPECT_EQ(sights, printed(play(starter), "camera"));
}

class UnsignedDamage : public testing::TestWithParam<const char*> {};

TEST_P(UnsignedDamage, EndsTheGameAsCorrupted)
{
    const DamagedData game(GetParam(), flipBytes(starterFile(GetParam())));
    const Outcome outcome = runGuarded(game.data.path(), game.user, playLevel(false));
    EXPECT_EQ(outcome.status, 1) << outcome.log;
    EXPECT_THAT(outcome.lastLine(),
                AllOf(StartsWith("ferrovane: "), HasSubstr("Corrupted data file"), HasSubstr(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Each, UnsignedDamage,
                         testing::Values("level001.dat", "intro.dat", "train_subs.cfg",
                                         "wagons/us/coach.cfg"),
                         [](const auto& row) { return caseName(row.param, Mutation::FlippedBytes); });

// The player's own files, as the game writes them.

std::string scoresName()
{
    return ScoresFile().name();
}

std::string settingsFile()
{
    std::string text;
    for (const char* line : {"FOG=1", "FULL SCREEN=1", "GFX TYPE=2", "MUSIC VOLUME=40", "PTCL QUALITY=2",
                             "RES_H=600", "RES_W=800", "VOLUME=50"})
        text.append(line) += "\r\n";
    text += "UNLOCKED MAP=" + std::to_string(levelNameHash("level003.pkg")) + "\r\n";
    return std::string(kByteOrderMark) + asBytes(widenString(text));
}

/// A level's record with one result of the player's in time attack.
LevelRecord withResult(std::string_view package, std::u16string player)
{
    LevelRecord level{.hash = levelNameHash(package)};
    level.timeAttackScores.add({.score = 95000, .playerName = std::move(player), .own = true});
    return level;
}

/// A scores file of that text, whose lines end in line feeds, each of which turns into a zero as the game
/// writes it; then scrambled and summed.
std::string sealedScores(std::u16string body)
{
    body.resize(ScoresFile::kBodySize / sizeof(char16_t));
    std::ranges::replace(body, u'\n', u'\0');
    scrambleScoreBuffer(std::as_writable_bytes(std::span(body)));
    const std::uint32_t crc = crc32Buffer(std::as_bytes(std::span(body)));
    return std::string(reinterpret_cast<const char*>(&crc), sizeof crc) + asBytes(body);
}

using TextChange = std::function<std::u16string(const std::u16string&)>;

/// The file of those records, its text changed before the body is scrambled and summed; by default one
/// result for the first level.
std::string scoresFile(
    const TextChange& change = [](const std::u16string& text) { return text; },
    std::vector<LevelRecord> levels = {withResult("level001.pkg", u"Ada")})
{
    return sealedScores(change(formatScores(levels)));
}

/// A truncated or emptied scores file is damaged as a whole; any other damage is to its text, which is
/// then summed again, so that the parser meets it.
std::string damagedScores(Mutation mutation)
{
    if (mutation == Mutation::Truncated || mutation == Mutation::Emptied)
        return mutateText(scoresFile(), mutation);
    return scoresFile([mutation](const std::u16string& text) { return mutateText(text, mutation); });
}

struct UserCase {
    std::string file;
    Mutation mutation;
};

void PrintTo(const UserCase& damage, std::ostream* out)
{
    *out << damage.file << ' ' << nameOf(damage.mutation);
}

std::vector<UserCase> userCases()
{
    std::vector<UserCase> cases;
    for (const std::string& file :
         {settingsName(), scoresName(), std::string("tutorial.save"), std::string("engine.cfg")})
        for (const Mutation mutation : kAllMutations)
            cases.push_back({file, mutation});
    return cases;
}

class DamagedUserFile : public testing::TestWithParam<UserCase> {};

TEST_P(DamagedUserFile, IsNeverLost)
{
    const UserCase& damage = GetParam();
    const TempFolder data;
    data.linkStarterData();
    const TempFolder user;
    user.write(settingsName(), settingsFile());
    user.write(scoresName(), scoresFile());
    user.write("tutorial.save", "1\n0 1\n1 1\n2 0\n3 0\n4 0\n5 0\n6 0\n7 0\n8 0\n9 0\n10 0\n");
    user.write("engine.cfg", "mouse_sensitivity 1.5\nv_mouse_reverse 1\n");
    const std::string damaged = damage.file == scoresName()
                                    ? damagedScores(damage.mutation)
                                    : mutateFile(damage.file, user.read(damage.file), damage.mutation);
    user.write(damage.file, damaged);

    const Outcome outcome = runGuarded(data.path(), user, playLevel(true));
    expectPlayOrAClearMessage(outcome);
    EXPECT_TRUE(user.has(damage.file));
    // Every such damage to the scores is found, and the file is put aside before the game may replace it; so
    // is every damage to the other files that leaves its mark in their text: a cut, an end, a long line.
    const bool mustBeFound = damage.file == scoresName() || damage.mutation == Mutation::Truncated ||
                             damage.mutation == Mutation::Emptied ||
                             damage.mutation == Mutation::OverlongLines;
    EXPECT_EQ(user.has(damage.file + ".bad"), mustBeFound || user.has(damage.file + ".bad")) << outcome.log;
    if (mustBeFound) {
        EXPECT_THAT(outcome.log, HasSubstr("'" + damage.file + "' "));
        EXPECT_THAT(outcome.log, HasSubstr("; it was copied to '" + damage.file + ".bad'"));
    }
    if (user.has(damage.file + ".bad")) {
        EXPECT_EQ(user.read(damage.file + ".bad"), damaged);
    }
}

INSTANTIATE_TEST_SUITE_P(Each, DamagedUserFile, testing::ValuesIn(userCases()),
                         [](const auto& row) { return caseName(row.param.file, row.param.mutation); });

/// The bytes of a scores file's text, unscrambled, up to its end.
std::string scoresText(const std::string& bytes)
{
    std::u16string body = asWide(std::string_view(bytes).substr(sizeof(std::uint32_t)));
    scrambleScoreBuffer(std::as_writable_bytes(std::span(body)));
    return asBytes(body.substr(0, body.find(u'|')));
}

TEST(StrayPlayerFiles, InTheDataRootNeverStandInForThePlayersOwn)
{
    // Another player's files, as in a data folder that its maker once played on with --user-dir.
    const TempFolder data;
    data.linkStarterData();
    data.write(scoresName(),
               scoresFile([](std::u16string text) { return text.replace(text.find(u"Ada"), 3, u"Eve"); }));
    data.write(settingsName(), std::string(kByteOrderMark) + asBytes(u"MUSIC VOLUME=7\r\nVOLUME=9\r\n"));
    data.write("tutorial.save", "0\n");
    data.write("engine.cfg", "mouse_sensitivity 4\nv_mouse_reverse 0\n");
    const TempFolder user;
    user.write(settingsName(), settingsFile());
    user.write(scoresName(), scoresFile());
    user.write("tutorial.save", "1\n");
    user.write("engine.cfg", "mouse_sensitivity 1.5\nv_mouse_reverse 1\n");

    const Outcome outcome = runGuarded(data.path(), user, playLevel(true));
    EXPECT_EQ(outcome.status, 0) << outcome.log;
    EXPECT_THAT(scoresText(user.read(scoresName())),
                AllOf(HasSubstr(asBytes(u"Ada")), Not(HasSubstr(asBytes(u"Eve")))));
    EXPECT_FALSE(user.has(scoresName() + ".bad"));
    const std::string settings = user.read(settingsName());
    EXPECT_THAT(settings, AllOf(HasSubstr(asBytes(u"MUSIC VOLUME=40")),
                                HasSubstr(asBytes(widenString(
                                    "UNLOCKED MAP=" + std::to_string(levelNameHash("level003.pkg")))))));
    EXPECT_THAT(user.read("tutorial.save"), StartsWith("1\n")); // the tutorial is on
    EXPECT_THAT(user.read("engine.cfg"), StartsWith("mouse_sensitivity 1.5\nv_mouse_reverse 1\n"));
}

TEST(DataRootSwitch, CostsNoRecord)
{
    // Results in the first and the last level, and the last one's table first, as a hand-made file may have
    // it.
    const TempFolder whole;
    whole.linkStarterData();
    const TempFolder part;
    part.linkStarterData();
    std::filesystem::remove(part / "level003.pkg");
    const TempFolder user;
    user.write(settingsName(), settingsFile());
    user.write(scoresName(),
               scoresFile([](const std::u16string& text) { return text; },
                          {withResult("level003.pkg", u"Cy"), withResult("training.pkg", u"Ada")}));

    for (const TempFolder* data : {&part, &whole, &part, &whole}) {
        const Outcome outcome = runGuarded(data->path(), user, playLevel(true));
        EXPECT_EQ(outcome.status, 0) << outcome.log;
        EXPECT_THAT(outcome.log, Not(HasSubstr("W/TKV scores file")));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(user.path()), {}), 4)
            << "no copy set aside";
        EXPECT_THAT(scoresText(user.read(scoresName())),
                    AllOf(HasSubstr(asBytes(u": Cy")), HasSubstr(asBytes(u": Ada"))));
    }
}

TEST(DamagedScores, AreEachCopiedToANameOfTheirOwn)
{
    const TempFolder data;
    data.linkStarterData();
    const TempFolder user;
    const std::string damages[] = {"cut", mutateText(scoresFile(), Mutation::Truncated)};
    for (const std::string& damaged : damages) {
        user.write(scoresName(), damaged);
        const Outcome outcome = runGuarded(data.path(), user, playLevel(true));
        EXPECT_EQ(outcome.status, 0) << outcome.log;
    }
    EXPECT_EQ(user.read(scoresName() + ".bad"), damages[0]);
    EXPECT_EQ(user.read(scoresName() + ".2.bad"), damages[1]);
    EXPECT_EQ(user.read(scoresName()).size(), 65540u);
}

TEST(DataFilesInTheUserFolder, AreNeverPlayed)
{
    // In the data root, either would stop the game: the level fails its signature, the package is refused.
    const std::string package = starterFile("training.pkg");
    const std::pair<std::string, std::string> copies[] = {
        {"training.dat", starterFile("training.dat") + "a line that the reader does not know\n"},
        {"training.pkg", package.substr(0, package.size() / 2)},
    };
    for (const auto& [name, bytes] : copies) {
        SCOPED_TRACE(name);
        const TempFolder data;
        data.linkStarterData();
        const TempFolder user;
        user.write(name, bytes);
        const Outcome outcome = runGuarded(data.path(), user, playLevel(true));
        EXPECT_EQ(outcome.status, 0) << outcome.log;
        EXPECT_THAT(outcome.output, ContainsRegex("label: [0-9]+:[0-9]+:[0-9]+"));
        EXPECT_THAT(outcome.log, AllOf(Not(HasSubstr("skipped")), Not(HasSubstr("refused"))));
        EXPECT_EQ(user.read(name), bytes);
    }
}

TEST(FullTable, EndsTheGameWithTheTablesNameAndTheFilesSaved)
{
    // Ten thousand more stations, each of them with its icon.
    std::string text = starterFile("level001.dat").substr(kDataFileHeaderSize + 1);
    for (int i = 0; i < 10000; ++i)
        text += "tg_more" + std::to_string(i) + " rail_front|rail_back 14B8B0\n";
    const DamagedData game("level001.dat", signDataFile("level001.dat", text));
    const Outcome outcome = runGuarded(game.data.path(), game.user, playLevel(false));
    EXPECT_EQ(outcome.status, 1) << outcome.log;
    EXPECT_THAT(outcome.lastLine(),
                AllOf(StartsWith("ferrovane: "),
                      ContainsRegex("the engine's table of [a-z ]+ in the [A-Za-z]+ layer is full")));
    EXPECT_THAT(game.user.read(settingsName()), HasSubstr(asBytes(u"UNLOCKED MAP=")));
    EXPECT_EQ(game.user.read(scoresName()).size(), 65540u);
}

/// The player's files before a run that goes wrong.
struct KeptFiles {
    KeptFiles()
    {
        data.linkStarterData();
        user.write(settingsName(), settings);
        user.write(scoresName(), scores);
    }

    /// The next run reads them whole and plays on.
    void expectReadable() const
    {
        const Outcome next = runGuarded(data.path(), user, playLevel(false));
        EXPECT_EQ(next.status, 0) << next.log;
        EXPECT_THAT(next.log, Not(HasSubstr("scores file")));
        EXPECT_FALSE(user.has(scoresName() + ".bad"));
        EXPECT_THAT(
            user.read(settingsName()),
            HasSubstr(asBytes(widenString("UNLOCKED MAP=" + std::to_string(levelNameHash("level003.pkg"))))));
    }

    const std::string settings = settingsFile();
    const std::string scores = scoresFile();
    TempFolder data;
    TempFolder user;
};

enum class Encoding { Utf8, Utf8Marked, Utf16, Utf16BigEndian };

/// UTF-8 text as an editor saves it in that encoding.
std::string encoded(std::string_view utf8, Encoding encoding)
{
    if (encoding == Encoding::Utf8)
        return std::string(utf8);
    if (encoding == Encoding::Utf8Marked)
        return "\xEF\xBB\xBF" + std::string(utf8);
    std::string bytes = std::string(kByteOrderMark) + asBytes(decodeUtf8(utf8));
    if (encoding == Encoding::Utf16BigEndian)
        for (std::size_t i = 0; i < bytes.size(); i += 2)
            std::swap(bytes[i], bytes[i + 1]);
    return bytes;
}

TEST(PlayersFileInAnotherEncoding, IsReadAsTheSameText)
{
    const std::string unlocked = "UNLOCKED MAP=" + std::to_string(levelNameHash("level003.pkg"));
    const std::string settings = "PLAYER NAME=Zo\u00EB\r\n" + unlocked + "\r\nVOLUME=21\r\n";
    for (const Encoding encoding : {Encoding::Utf8, Encoding::Utf8Marked, Encoding::Utf16BigEndian}) {
        SCOPED_TRACE(static_cast<int>(encoding));
        const KeptFiles files;
        files.user.write(settingsName(), encoded(settings, encoding));
        files.user.write("tutorial.save", encoded("0\n", encoding));
        files.user.write("engine.cfg", encoded("mouse_sensitivity 1.5\nv_mouse_reverse 1\n", encoding));

        const Outcome outcome = runGuarded(files.data.path(), files.user, playLevel(true));
        EXPECT_EQ(outcome.status, 0) << outcome.log;
        EXPECT_THAT(outcome.log, Not(HasSubstr("copied to")));
        EXPECT_THAT(files.user.read(settingsName()),
                    AllOf(HasSubstr(asBytes(u"PLAYER NAME=Zo\u00EB\r\n")),
                          HasSubstr(asBytes(widenString(unlocked))), HasSubstr(asBytes(u"VOLUME=21"))));
        EXPECT_EQ(files.user.read("tutorial.save").substr(0, 2), "0\n"); // the tutorial stays off
        EXPECT_THAT(files.user.read("engine.cfg"), StartsWith("mouse_sensitivity 1.5\nv_mouse_reverse 1\n"));
    }
    // And the game's own encoding for the files that it writes in plain text.
    const KeptFiles files;
    files.user.write("tutorial.save", encoded("0\n", Encoding::Utf16));
    files.user.write("engine.cfg", encoded("mouse_sensitivity 1.5\n", Encoding::Utf16));
    const Outcome outcome = runGuarded(files.data.path(), files.user, playLevel(true));
    EXPECT_EQ(files.user.read("tutorial.save").substr(0, 2), "0\n");
    EXPECT_THAT(files.user.read("engine.cfg"), StartsWith("mouse_sensitivity 1.5\n"));
}

TEST(APlayersNameWithALineFeed, IsWrittenBackOnOneLine)
{
    // Only a hand-made file can hold one, put in after the game's line feeds have become zeros; the game
    // reads it as part of the name.
    const KeptFiles files;
    std::u16string body = asWide(std::string_view(scoresFile()).substr(sizeof(std::uint32_t)));
    scrambleScoreBuffer(std::as_writable_bytes(std::span(body)));
    body.replace(body.find(u"Ada"), 3, u"Ad\na").resize(ScoresFile::kBodySize / sizeof(char16_t));
    scrambleScoreBuffer(std::as_writable_bytes(std::span(body)));
    const std::uint32_t crc = crc32Buffer(std::as_bytes(std::span(body)));
    files.user.write(scoresName(),
                     std::string(reinterpret_cast<const char*>(&crc), sizeof crc) + asBytes(body));
    for (int run = 0; run < 2; ++run) {
        const Outcome outcome = runGuarded(files.data.path(), files.user, playLevel(false));
        EXPECT_EQ(outcome.status, 0) << outcome.log;
        EXPECT_THAT(outcome.log, Not(HasSubstr("W/TKV scores file"))) << run;
        EXPECT_THAT(scoresText(files.user.read(scoresName())),
                    HasSubstr(asBytes(std::u16string_view(u"NCTR : Ad a\0CH ", 15))))
            << run;
    }
    EXPECT_FALSE(files.user.has(scoresName() + ".bad"));
}

/// Whether the log has the text before the line that is the mark.
bool saidBefore(const Outcome& outcome, std::string_view text, std::string_view mark)
{
    const std::string log = "\n" + outcome.log;
    const std::size_t said = log.find(text);
    const std::size_t marked = log.find("\n" + std::string(mark) + "\n");
    return said != std::string::npos && marked != std::string::npos && said < marked;
}

/// In the order that the game writes them as it ends.
std::array<std::string, 4> playersFiles()
{
    return {"tutorial.save", scoresName(), settingsName(), "engine.cfg"};
}

TEST(UnreadablePlayersFile, IsSaidAtOnceNeverReplacedAndFailsTheRun)
{
    // A folder where the file should be stops even root from reading it.
    for (const std::string& name : playersFiles()) {
        SCOPED_TRACE(name);
        const KeptFiles files;
        std::filesystem::remove(files.user / name);
        files.user.write(name + "/inside", "kept");
        const std::string path = (files.user / name).string();

        const Outcome outcome = runGuarded(files.data.path(), files.user, playLevel(true));
        EXPECT_EQ(outcome.status, 1) << outcome.log;
        EXPECT_THAT(outcome.output, ContainsRegex("label: [0-9]+:[0-9]+:[0-9]+"));
        EXPECT_TRUE(saidBefore(outcome, "cannot read '" + path + "'", "deinit")) << outcome.log;
        EXPECT_THAT(outcome.log, Not(HasSubstr("cannot write '" + path)));
        EXPECT_THAT(outcome.lastLine(), StartsWith("ferrovane: cannot read '" + path + "': Is a directory"));
        EXPECT_EQ(files.user.read(name + "/inside"), "kept");
        EXPECT_FALSE(files.user.has(name + ".new"));
        if (name != "engine.cfg") {
            EXPECT_THAT(outcome.log,
                        ContainsRegex("W/TKV [a-z ]+ '" + name + "' cannot be opened; it stays"));
        }
    }
}

constexpr uid_t kNobody = 65534;

/// Permission bits do not keep root from reading a file, so root runs the command as an account of no rights:
/// the user folder and its files become that account's own, and it may read those folders.
void runAsNobody(std::vector<std::string>& words, const TempFolder& user,
                 std::initializer_list<fs::path> opened)
{
    for (const fs::path& path : opened)
        fs::permissions(path, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    for (const auto& entry : fs::directory_iterator(user.path()))
        ASSERT_EQ(chown(entry.path().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chown(user.path().c_str(), kNobody, kNobody), 0);
    words.insert(words.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
}

TEST(UnreadablePlayersFile, OfAnotherAccountIsNeverReplaced)
{
    // Root plays as an account of no rights, and the file is root's own.
    const bool asRoot = geteuid() == 0;
    const passwd* nobody = getpwuid(kNobody);
    ASSERT_TRUE(!asRoot || nobody);
    const std::string player = asRoot ? nobody->pw_name : lookUpAccount().name;
    for (const std::string& name :
         {std::string(kTutorialStateFile), userFileName(kScoresSuffix, player),
          userFileName(kSettingsSuffix, player), std::string(kEngineSettingsFile)}) {
        SCOPED_TRACE(name);
        const KeptFiles files;
        files.user.write(name, "another account's");
        const TempFolder folder;
        folder.write("script", playLevel(true));
        std::vector<std::string> words = headlessCommand(files.data.path(), files.user, folder / "script");
        if (asRoot) {
            runAsNobody(words, files.user, {files.data.path(), folder.path()});
            ASSERT_EQ(chown((files.user / name).c_str(), 0, 0), 0);
        }
        fs::permissions(files.user / name, asRoot ? fs::perms::owner_read : fs::perms::none);

        words.insert(words.begin(), {"timeout", "-s", "KILL", std::to_string(kWallClockLimit)});
        const Outcome outcome = runProgram(words);
        fs::permissions(files.user / name, fs::perms::owner_read);
        EXPECT_EQ(outcome.status, 1) << outcome.log;
        EXPECT_THAT(outcome.output, ContainsRegex("label: [0-9]+:[0-9]+:[0-9]+"));
        EXPECT_THAT(outcome.lastLine(), StartsWith("ferrovane: cannot read '" + (files.user / name).string() +
                                                   "': Permission denied"));
        EXPECT_EQ(files.user.read(name), "another account's");
    }
}

TEST(UnwritableUserFolder, IsSaidBeforeTheGameStartsAndFailsTheRun)
{
    const TempFolder data;
    data.linkStarterData();
    const TempFolder user;
    user.write("ferrovane", "a file where the folder should be");
    const TempFolder folder;
    folder.write("script", playLevel(true));
    std::vector<std::string> words = headlessCommand(data.path(), user, folder / "script");
    *(std::ranges::find(words, "--user-dir") + 1) = user / "ferrovane";

    const Outcome outcome = runProgram(words);
    EXPECT_EQ(outcome.status, 1) << outcome.log;
    EXPECT_TRUE(saidBefore(outcome,
                           "the user folder '" + (user / "ferrovane").string() +
                               "/' cannot be written (Not a directory)",
                           "init"))
        << outcome.log;
    EXPECT_THAT(outcome.lastLine(), StartsWith("ferrovane: the user folder"));
    EXPECT_EQ(user.read("ferrovane"), "a file where the folder should be");
}

/// How many drafts of that file lie in the folder: a game names its own "NAME.PID.new".
int draftsOf(const TempFolder& folder, const std::string& name)
{
    int drafts = 0;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        const std::string entryName = entry.path().filename().string();
        drafts += entryName.starts_with(name + ".") && entryName.ends_with(".new") ? 1 : 0;
    }
    return drafts;
}

TEST(StaleDrafts, AreMadeAnewAndNeverWrittenThrough)
{
    // Links left where games make their drafts: two to files outside, two to nowhere; under the old name of a
    // draft, and under the name of a game that no longer runs (no process has a number that high).
    const KeptFiles files;
    const TempFolder outside;
    const std::array<std::string, 4> saved = playersFiles();
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (i % 2 == 0)
            outside.write(saved[i], "kept");
        std::filesystem::create_symlink(outside / saved[i], files.user / (saved[i] + ".new"));
        std::filesystem::create_symlink(outside / saved[i], files.user / (saved[i] + ".99999999.new"));
    }

    const Outcome outcome = runGuarded(files.data.path(), files.user, playLevel(true));
    EXPECT_EQ(outcome.status, 0) << outcome.log;
    for (std::size_t i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE(saved[i]);
        EXPECT_EQ(outside.read(saved[i]), i % 2 == 0 ? "kept" : "");
        EXPECT_EQ(std::filesystem::symlink_status(files.user / saved[i]).type(),
                  std::filesystem::file_type::regular);
        EXPECT_EQ(draftsOf(files.user, saved[i]), 0);
    }
    EXPECT_THAT(files.user.read("engine.cfg"), StartsWith("mouse_sensitivity"));
}

TEST(StaleDrafts, OfAGameWhoseNumberWentToAnotherProcessAreRemoved)
{
    // A killed game's number has gone to a process that started long after the game last wrote two of its
    // drafts. The other two were written since that process started, so they may be its own, and stay.
    const KeptFiles files;
    const Sleeper successor;
    const std::array<std::string, 4> saved = playersFiles();
    for (std::size_t i = 0; i < saved.size(); ++i) {
        const std::string draft = saved[i] + "." + std::to_string(successor.pid()) + ".new";
        files.user.write(draft, "half written");
        if (i % 2 == 0)
            fs::last_write_time(files.user / draft, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }

    const Outcome outcome = runGuarded(files.data.path(), files.user, playLevel(true));
    EXPECT_EQ(outcome.status, 0) << outcome.log;
    for (std::size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ(draftsOf(files.user, saved[i]), i % 2 == 0 ? 0 : 1) << saved[i];
}

TEST(FolderThatRefusesToBeSynced, KeepsTheFilesSavedInItAndIsSaidOnce)
{
    // The files are in their places by the time that the folder is synced, so they are saved.
    const KeptFiles files;
    const Outcome outcome =
        runGuarded(files.data.path(), files.user, playLevel(true), preloading("librefused_folder_sync.so"));
    EXPECT_EQ(outcome.status, 0) << outcome.log;
    EXPECT_THAT(outcome.log, Not(HasSubstr("cannot write")));
    const std::string warning =
        "the folder '" + files.user.path().string() +
        "/' cannot be synced to the disk (Invalid argument): the files saved in it are "
        "in place";
    EXPECT_THAT(outcome.log, HasSubstr(warning));
    EXPECT_EQ(outcome.log.find(warning), outcome.log.rfind(warning)) << "one folder, said once";
    for (const std::string& name : playersFiles()) {
        EXPECT_TRUE(files.user.has(name)) << name;
        EXPECT_EQ(draftsOf(files.user, name), 0) << name;
    }
    EXPECT_NE(files.user.read(settingsName()), files.settings);
}

/// Plays a round, and answers the names that appeared in the user folder while it ran.
std::vector<std::string> namesMadeWhilePlaying(const KeptFiles& files)
{
    const TempFolder folder;
    folder.write("script", playLevel(true));
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    inotify_add_watch(watch, files.user.path().c_str(), IN_CREATE);
    const int output = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t child = startProgram(headlessCommand(files.data.path(), files.user, folder / "script"),
                                     STDIN_FILENO, output, folder / "log");
    close(output);
    EXPECT_EQ(awaitProgram(child), 0) << folder.read("log");

    std::vector<std::string> names;
    alignas(inotify_event) std::array<char, 4096> events{};
    for (ssize_t size = 0; (size = read(watch, events.data(), events.size())) > 0;)
        for (ssize_t at = 0; at < size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events.data() + at);
            if (event->len > 0)
                names.emplace_back(event->name);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    close(watch);
    return names;
}

TEST(UserFolder, IsTriedWithoutAFileThatAKillCouldLeaveAndLosesWhatOneLeft)
{
    // What a start-up killed while it tried the folder left there.
    const KeptFiles files;
    files.user.write(".ferrovane-k1LLed", "");
    files.user.write(".ferrovane-zzzzzz", std::string(1, '\0'));
    files.user.write(".ferrovane-mynote", "the player's own");

    for (const std::string& name : namesMadeWhilePlaying(files))
        EXPECT_FALSE(name.starts_with(".ferrovane-")) << name;
    EXPECT_FALSE(files.user.has(".ferrovane-k1LLed"));
    EXPECT_FALSE(files.user.has(".ferrovane-zzzzzz"));
    EXPECT_EQ(files.user.read(".ferrovane-mynote"), "the player's own");
}

/// The game writes each file as a draft beside it, which takes the file's place once it is whole. This runs
/// the game and kills it as the nth draft appears; false when the game ended before that.
bool killWhileSaving(const KeptFiles& files, int draft)
{
    const TempFolder folder;
    folder.write("script", playLevel(true));
    const int watch = inotify_init1(IN_CLOEXEC);
    inotify_add_watch(watch, files.user.path().c_str(), IN_CREATE);
    const int output = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t child = startProgram(headlessCommand(files.data.path(), files.user, folder / "script"),
                                     STDIN_FILENO, output, folder / "log");
    close(output);

    int seen = 0;
    bool killed = false;
    alignas(inotify_event) std::array<char, 4096> events{};
    pollfd ready{watch, POLLIN, 0};
    for (int waited = 0; !killed && waited < kWallClockLimit * 10 && waitpid(child, nullptr, WNOHANG) == 0;) {
        if (poll(&ready, 1, 100) <= 0) {
            ++waited;
            continue;
        }
        const ssize_t size = read(watch, events.data(), events.size());
        for (ssize_t at = 0; !killed && at < size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events.data() + at);
            if (event->len > 0 && std::string_view(event->name).ends_with(".new") && ++seen == draft)
                killed = kill(child, SIGKILL) == 0;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    close(watch);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return killed;
}

TEST(KilledWhileSaving, LeavesTheEarlierFilesReadable)
{
    // On a busy machine the game may finish a small file before the kill lands: that try shows nothing, and
    // the next one is made.
    constexpr int kTries = 5;
    const std::array<std::string, 4> saved = playersFiles();
    for (std::size_t draft = 0; draft < saved.size(); ++draft) {
        SCOPED_TRACE(saved[draft]);
        std::optional<KeptFiles> killed;
        for (int attempt = 0; attempt < kTries && !killed; ++attempt) {
            killed.emplace();
            ASSERT_TRUE(killWhileSaving(*killed, static_cast<int>(draft) + 1));
            if (draftsOf(killed->user, saved[draft]) != 1)
                killed.reset();
        }
        ASSERT_TRUE(killed) << "in " << kTries << " tries the kill came after the file was saved";
        const KeptFiles& files = *killed;
        if (draft <= 1) {
            EXPECT_EQ(files.user.read(scoresName()), files.scores);
        }
        if (draft <= 2) {
            EXPECT_EQ(files.user.read(settingsName()), files.settings);
        }
        files.expectReadable();
        EXPECT_EQ(draftsOf(files.user, saved[draft]), 0) << "the killed game's draft was left";
    }
}

/// Runs a program under a limit, as `ulimit` sets one: with RLIMIT_FSIZE its files cannot grow beyond that
/// size, as on a full disk, and a write past it fails; with RLIMIT_AS its memory is that much at most.
Outcome runWithLimit(const std::vector<std::string>& words, int resource, rlim_t limit)
{
    std::vector<char*> arguments;
    arguments.reserve(words.size() + 1);
    for (const std::string& word : words)
        arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);
    std::array<int, 2> log{};
    if (pipe2(log.data(), O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe");

    const pid_t child = fork();
    if (child == 0) {
        const rlimit size{limit, limit};
        setrlimit(resource, &size);
        signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead
        dup2(log[1], STDERR_FILENO);
        dup2(open("/dev/null", O_WRONLY), STDOUT_FILENO);
        execvp(arguments[0], arguments.data());
        _exit(127);
    }
    close(log[1]);
    Outcome outcome;
    std::array<char, 4096> block{};
    for (ssize_t size = 0; (size = read(log[0], block.data(), block.size())) > 0;)
        outcome.log.append(block.data(), static_cast<std::size_t>(size));
    close(log[0]);
    outcome.status = awaitProgram(child);
    return outcome;
}

TEST(FullDisk, LeavesTheEarlierFilesReadable)
{
    // Nothing can be written; or the settings can, but the scores cannot.
    for (const rlim_t limit : {0, 4096}) {
        SCOPED_TRACE(limit);
        const KeptFiles files;
        const TempFolder folder;
        folder.write("script", playLevel(true));
        std::vector<std::string> words = headlessCommand(files.data.path(), files.user, folder / "script");
        words.insert(words.begin(), {"timeout", "-s", "KILL", std::to_string(kWallClockLimit)});
        const Outcome outcome = runWithLimit(words, RLIMIT_FSIZE, limit);
        EXPECT_THAT(outcome.log, HasSubstr("cannot write '" + (files.user / scoresName()).string()));
        EXPECT_THAT(outcome.log, Not(HasSubstr("Sanitizer")));
        EXPECT_EQ(outcome.status, 1) << outcome.log;
        EXPECT_THAT(outcome.lastLine(), StartsWith("ferrovane: "));
        // With no room at all, the player hears of it before the game starts.
        EXPECT_EQ(saidBefore(outcome, "cannot be written", "init"), limit == 0) << outcome.log;
        EXPECT_EQ(files.user.read(scoresName()), files.scores);
        if (limit == 0) {
            EXPECT_EQ(files.user.read(settingsName()), files.settings);
        }
        files.expectReadable();
    }
}

/// Whether the scores file is whole: its size, and a checksum that fits its body.
bool isWholeScoresFile(const std::string& bytes)
{
    if (bytes.size() != sizeof(std::uint32_t) + ScoresFile::kBodySize)
        return false;
    std::uint32_t crc = 0;
    std::memcpy(&crc, bytes.data(), sizeof crc);
    return crc32Buffer(std::as_bytes(std::span(bytes).subspan(sizeof crc))) == crc;
}

/// The library that makes any one allocation of a program fail, loaded ahead of the C library.
fs::path failingAllocator()
{
    return buildFolder() / "libfailing_malloc.so";
}

/// The words that run a program under the failing allocator with those settings of it, stopped if it hangs.
std::vector<std::string> underFailingAllocator(std::vector<std::string> words,
                                               const std::vector<std::string>& settings = {})
{
    std::vector<std::string> front{"timeout", "-s",
                                   "KILL",    std::to_string(kWallClockLimit),
                                   "env",     "LD_PRELOAD=" + failingAllocator().string()};
    front.insert(front.end(), settings.begin(), settings.end());
    words.insert(words.begin(), front.begin(), front.end());
    return words;
}

/// The frames of the backtrace that the failing allocator printed for a crash, the innermost first, without
/// those of the signal itself.
std::vector<std::string> crashFrames(const std::string& log)
{
    std::vector<std::string> frames;
    const std::size_t crash = log.find("\ncrash: signal ");
    if (crash == std::string::npos)
        return frames;
    std::istringstream lines(log.substr(log.find('\n', crash + 1) + 1));
    for (std::string line; std::getline(lines, line) && line.find(")[0x") != std::string::npos;)
        frames.push_back(line);
    // the allocator's handler, and the C library's return from it
    frames.erase(frames.begin(), frames.begin() + std::min<std::size_t>(frames.size(), 2));
    return frames;
}

/// A crash inside the font library or the sound file decoders (or in the C library's code that they called),
/// which do not all check what they allocate, or inside the C library's lookup of the account. The game hands
/// these no null: a font pattern or a sound file handle that could not be made is a fault of memory before
/// the call. So such a crash is the library's; one in the game's own code or in its unwinding is not.
bool crashedInsideALibrary(const Outcome& outcome)
{
    constexpr std::array<std::string_view, 5> kLibraries{"/libfontconfig.so", "/libexpat.so", "/libvorbis.so",
                                                         "/libogg.so", "/libsndfile.so"};
    if (outcome.status <= 128)
        return false;
    for (const std::string& frame : crashFrames(outcome.log)) {
        if (frame.find("/libc.so.6(getpwuid") != std::string::npos)
            return true;
        if (frame.find("/libc.so.6(") != std::string::npos)
            continue;
        return std::ranges::any_of(
            kLibraries, [&](std::string_view library) { return frame.find(library) != std::string::npos; });
    }
    return false;
}

TEST(OutOfMemory, AtAnyLimitLeavesThePlayersFilesWhole)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit under such a limit";
#endif
    const TempFolder folder;
    folder.write("script", playLevel(true));
    const auto runUnder = [&](const KeptFiles& files, rlim_t limit) {
        // The failing allocator fails nothing here: it is loaded for the backtrace of a crash.
        return runWithLimit(
            underFailingAllocator(headlessCommand(files.data.path(), files.user, folder / "script")),
            RLIMIT_AS, limit);
    };
    // The least whole mebibyte under which a run plays through; memory runs out at every point below it.
    constexpr rlim_t kMebibyte = 1 << 20;
    rlim_t enough = 16 * kMebibyte;
    for (;; enough += kMebibyte) {
        ASSERT_LT(enough, 256 * kMebibyte) << "no limit was enough";
        const KeptFiles files;
        if (runUnder(files, enough).status == 0)
            break;
    }

    std::map<std::string, int> endings;
    int replaced = 0;
    int runs = 0;
    for (rlim_t limit = enough - 6 * kMebibyte; limit < enough; limit += kMebibyte / 8, ++runs) {
        SCOPED_TRACE(testing::Message() << "limit " << limit / 1024 << " KiB");
        const KeptFiles files;
        const Outcome outcome = runUnder(files, limit);
        // A run that could not even load its libraries ends before the game, with status 127.
        if (!crashedInsideALibrary(outcome)) {
            EXPECT_THAT(outcome.status, testing::AnyOf(0, 1, 127)) << outcome.log;
        }
        EXPECT_THAT(outcome.log, Not(HasSubstr("terminate called")));
        const std::string scores = files.user.read(scoresName());
        EXPECT_TRUE(scores == files.scores || isWholeScoresFile(scores)) << scores.size();
        replaced += scores != files.scores ? 1 : 0;
        // A game that came to its end and kept the old scores says why, also after it gave up.
        if (scores == files.scores && outcome.log.find("\ndeinit\n") != std::string::npos) {
            EXPECT_THAT(outcome.log, ContainsRegex("(cannot save '" + scoresName() + "'|cannot write '.*" +
                                                   scoresName() + "')"));
        }
        EXPECT_THAT(files.user.read(settingsName()), HasSubstr(asBytes(u"UNLOCKED MAP=")));
        if (files.user.has("tutorial.save")) {
            EXPECT_THAT(files.user.read("tutorial.save"), ContainsRegex("^[01]\n(([0-9]+ -?[0-9]+)\n)+$"));
        }
        if (files.user.has("engine.cfg")) {
            EXPECT_THAT(files.user.read("engine.cfg"), ContainsRegex("^mouse_sensitivity [0-9.]+\n"));
        }
        for (const std::string& name : playersFiles())
            EXPECT_EQ(draftsOf(files.user, name), 0) << name;
        const std::string ending = outcome.status == 0    ? "played through"
                                   : outcome.status > 128 ? "signal " + std::to_string(outcome.status - 128)
                                                          : outcome.lastLine();
        ++endings[ending.substr(0, ending.find(": ", ending.find(": ") + 2))];
    }
    std::cout << runs << " limits from " << (enough - 6 * kMebibyte) / 1024 << " KiB to " << enough / 1024
              << " KiB; the scores were saved anew in " << replaced << " and kept in the others\n";
    for (const auto& [ending, count] : endings)
        std::cout << "  " << count << " ended: " << ending << '\n';
}

/// Allocations of a whole run of the program, counted by the failing allocator.
long allocationsOf(std::vector<std::string> words)
{
    const TempFolder counted;
    const Outcome outcome = runProgram(
        underFailingAllocator(std::move(words), {"COUNT_ALLOCATIONS=" + (counted / "count").string()}));
    if (outcome.status != 0)
        throw std::runtime_error("a whole run failed: " + outcome.log);
    return std::stol(counted.read("count"));
}

TEST(OutOfMemory, ForGoodTheLastWordsNameEachOfThePlayersFilesThatWasNotSaved)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator takes the place of the failing one";
#endif
    const TempFolder folder;
    folder.write("script", playLevel(true));
    const auto command = [&](const KeptFiles& files) {
        // Each file as the game would not write it again, so that a saved one shows: a blank line, a missing
        // key, and the settings and scores of before.
        files.user.write("tutorial.save", "1\n0 3\n\n");
        files.user.write("engine.cfg", "mouse_sensitivity 1.5\n");
        return headlessCommand(files.data.path(), files.user, folder / "script");
    };
    long total = 0;
    {
        const KeptFiles files;
        total = allocationsOf(command(files));
    }

    // The game saves the four files one after the other, each ending in a rename, in this order.
    const std::array<std::string, 4> names = playersFiles();
    const struct {
        std::string from;
        std::vector<std::string> failing;
        std::vector<std::string> unsaved;
    } cases[] = {
        {"in play", {"FAIL_ALLOCATION=" + std::to_string(total * 9 / 10)}, {names.begin(), names.end()}},
        {"after the first save",
         {"FAIL_AFTER_RENAMES=1", "FAIL_ALLOCATION=1"},
         {names[1], names[2], names[3]}},
        {"after the second", {"FAIL_AFTER_RENAMES=2", "FAIL_ALLOCATION=1"}, {names[2], names[3]}},
        {"after the third", {"FAIL_AFTER_RENAMES=3", "FAIL_ALLOCATION=20"}, {names[3]}},
    };
    for (const auto& [from, failing, unsaved] : cases) {
        SCOPED_TRACE("memory runs out for good " + from);
        const KeptFiles files;
        std::vector<std::string> words = command(files);
        std::map<std::string, std::string> old;
        for (const std::string& name : names)
            old[name] = files.user.read(name);
        std::vector<std::string> settings = failing;
        settings.emplace_back("FAIL_ONWARD=1");
        const Outcome outcome = runProgram(underFailingAllocator(words, settings));
        ASSERT_EQ(outcome.status, 1) << outcome.log;
        const std::string last = outcome.lastLine();
        const std::size_t list = last.find("; not saved: ");
        ASSERT_NE(list, std::string::npos) << last;
        for (const std::string& name : names) {
            const bool isUnsaved = std::ranges::find(unsaved, name) != unsaved.end();
            EXPECT_EQ(last.find(name, list) != std::string::npos, isUnsaved) << name << " in: " << last;
            EXPECT_EQ(files.user.read(name) == old[name], isUnsaved) << name;
        }
    }
}

TEST(OverfullScores, KeepTheOldFileAndFailTheRun)
{
    // The file's one name fills the body to its end; the game's other levels add head lines that do not fit.
    const KeptFiles files;
    const std::string scores = scoresFile([](std::u16string text) {
        const std::size_t room = ScoresFile::kBodySize / sizeof(char16_t) - text.size() - 1;
        return text.replace(text.find(u"Ada"), 3, std::u16string(room + 3, u'x'));
    });
    files.user.write(scoresName(), scores);

    const Outcome outcome = runGuarded(files.data.path(), files.user, playLevel(true));
    EXPECT_EQ(outcome.status, 1) << outcome.log;
    EXPECT_THAT(outcome.lastLine(),
                StartsWith("ferrovane: E/TKV cannot save '" + scoresName() + "': the scores do not fit"));
    EXPECT_EQ(files.user.read(scoresName()), scores);
    EXPECT_THAT(files.user.read(settingsName()), HasSubstr(asBytes(u"UNLOCKED MAP=")));
}

TEST(PlayersFiles, KeepTheirModeAndALinkStaysALinkToAFileReplacedWhole)
{
    // The settings private to the player, the scores kept in a folder of the player's elsewhere.
    const KeptFiles files;
    fs::permissions(files.user / settingsName(), fs::perms::owner_read | fs::perms::owner_write);
    const TempFolder elsewhere;
    elsewhere.write("scores.dat", files.scores);
    fs::remove(files.user / scoresName());
    fs::create_symlink(elsewhere / "scores.dat", files.user / scoresName());

    const Outcome outcome = runGuarded(files.data.path(), files.user, playLevel(true));
    EXPECT_EQ(outcome.status, 0) << outcome.log;
    EXPECT_EQ(fs::status(files.user / settingsName()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(fs::is_symlink(files.user / scoresName()));
    const std::string scores = elsewhere.read("scores.dat");
    EXPECT_TRUE(scores != files.scores) << "the link's file was not saved";
    EXPECT_TRUE(isWholeScoresFile(scores));
    EXPECT_THAT(scoresText(scores), HasSubstr(asBytes(u"Ada")));
    for (const TempFolder* folder : {&files.user, &elsewhere})
        for (const auto& entry : fs::directory_iterator(folder->path()))
            EXPECT_FALSE(entry.path().string().ends_with(".new")) << entry.path();
}

/// A group that this account may give its files, other than its own; none when it has no other.
std::optional<gid_t> anotherGroup()
{
    if (::geteuid() == 0)
        return ::getegid() + 1; // any group at all
    std::array<gid_t, 64> groups{};
    const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
    for (int i = 0; i < count; ++i)
        if (groups[i] != ::getegid())
            return groups[i];
    return std::nullopt;
}

TEST(PlayersFiles, AndTheCopiesOfDamagedOnesKeepTheGroupThatMayReadThem)
{
    // Shared with a group of the player's that is not the game's own: a save or a copy in the game's group
    // would be read by accounts that could not read the file.
    const std::optional<gid_t> group = anotherGroup();
    if (!group)
        GTEST_SKIP() << "this account belongs to no second group";
    const KeptFiles files;
    files.user.write("tutorial.save", "1\n0 3\n0"); // cut short
    for (const std::string& name : {scoresName(), std::string("tutorial.save")}) {
        ASSERT_EQ(::chown((files.user / name).c_str(), static_cast<uid_t>(-1), *group), 0);
        fs::permissions(files.user / name,
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }

    const Outcome outcome = runGuarded(files.data.path(), files.user, playLevel(true));
    EXPECT_EQ(outcome.status, 0) << outcome.log;
    ASSERT_TRUE(files.user.has("tutorial.save.bad")) << outcome.log;
    for (const std::string& name :
         {scoresName(), std::string("tutorial.save"), std::string("tutorial.save.bad")}) {
        SCOPED_TRACE(name);
        struct stat status {};
        ASSERT_EQ(::stat((files.user / name).c_str(), &status), 0);
        EXPECT_EQ(status.st_gid, *group);
        EXPECT_EQ(status.st_mode & 0777, 0640u);
    }
}

TEST(PlayersFiles, ThatLinkIntoAFolderThatOthersCanWriteAreKeptAndSaid)
{
    // Another account could read or swap what the game writes there; world-writable, as /tmp is.
    const KeptFiles files;
    const TempFolder shared;
    fs::permissions(shared.path(), fs::perms::all | fs::perms::sticky_bit);
    shared.write("tutorial.save", "1\n0 3\n");
    fs::create_symlink(shared / "tutorial.save", files.user / "tutorial.save");

    const Outcome outcome = runGuarded(files.data.path(), files.user, playLevel(true));
    EXPECT_EQ(outcome.status, 1) << outcome.log;
    EXPECT_THAT(outcome.log, HasSubstr("cannot write '" + (files.user / "tutorial.save").string() +
                                       "': it links to '" + (shared / "tutorial.save").string() +
                                       "', in a folder that another account can write"));
    EXPECT_EQ(shared.read("tutorial.save"), "1\n0 3\n");
    EXPECT_TRUE(fs::is_symlink(files.user / "tutorial.save"));
    EXPECT_EQ(std::distance(fs::directory_iterator(shared.path()), {}), 1);
}

TEST(Signals, OfAClosedTerminalOrAnInterruptEndTheGameWithItsFilesSaved)
{
    for (const int signal : {SIGHUP, SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        const KeptFiles files;
        const TempFolder folder;
        folder.write("script", playLevel(true) + "wait 600\n");
        const int output = open((folder / "output").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const pid_t child = startProgram(headlessCommand(files.data.path(), files.user, folder / "script"),
                                         STDIN_FILENO, output, folder / "log");
        close(output);
        // Signalled in the level, once its clock is on screen.
        for (int waited = 0;
             waited < kWallClockLimit * 10 && folder.read("output").find("label: ") == std::string::npos;
             ++waited)
            usleep(100'000);
        kill(child, signal);
        EXPECT_EQ(awaitProgram(child), 0) << folder.read("log");
        EXPECT_THAT(folder.read("log"), HasSubstr("\ndeinit\n"));
        const std::string scores = files.user.read(scoresName());
        EXPECT_TRUE(scores != files.scores) << "the scores were not saved";
        EXPECT_TRUE(isWholeScoresFile(scores));
    }
}

TEST(DamagedPlayersFile, ThatCannotBeCopiedAsideStaysAndFailsTheRun)
{
    // Every name that its copy could have is taken; an emptied file is damaged in each kind.
    for (const std::string& name : playersFiles()) {
        SCOPED_TRACE(name);
        const KeptFiles files;
        files.user.write(name, "");
        for (int copy = 1; copy <= 9999; ++copy)
            files.user.write(setAsideName(name, copy), "");

        const Outcome outcome = runGuarded(files.data.path(), files.user, playLevel(true));
        EXPECT_EQ(outcome.status, 1) << outcome.log;
        EXPECT_THAT(outcome.output, ContainsRegex("label: [0-9]+:[0-9]+:[0-9]+"));
        EXPECT_THAT(outcome.log, ContainsRegex("'" + name +
                                               "'.*no copy of it could be made.*it stays, and this run's "
                                               "[a-z ]+ will not be saved"));
        EXPECT_THAT(outcome.lastLine(), AllOf(StartsWith("ferrovane: "), HasSubstr("'" + name + "'")));
        EXPECT_EQ(files.user.read(name), "");
        EXPECT_FALSE(files.user.has(setAsideName(name, 10000)));
    }
}

/// A player who has opened levels up to the fourth, and chosen the third in the list.
struct ChosenLevel {
    /// Under the names that the account gives them.
    explicit ChosenLevel(const std::string& account = lookUpAccount().name)
        : settingsName(userFileName(kSettingsSuffix, account)),
          scoresName(userFileName(kScoresSuffix, account))
    {
        files.user.write(settingsName, std::string(kByteOrderMark) + asBytes(widenString(settings)));
        files.user.write(scoresName, files.scores);
    }

    /// As they were, though the settings file was written anew.
    void expectKept() const
    {
        const std::string saved = files.user.read(settingsName);
        for (const std::string_view line : splitTokens("\n", settings))
            EXPECT_THAT(saved, HasSubstr(asBytes(widenString(line))));
        EXPECT_EQ(files.user.read(scoresName), files.scores);
    }

    const std::string settings =
        "SELECTED_LEVEL=2\r\nUNLOCKED MAP=" + std::to_string(levelNameHash("level003.pkg")) + "\r\n";
    const std::string settingsName;
    const std::string scoresName;
    KeptFiles files;
};

TEST(LevelList, ThatTheDataRootLacksIsSaidAndFailsTheRunWithTheProgressKept)
{
    for (const bool isFolder : {false, true}) {
        SCOPED_TRACE(isFolder ? "a folder in its place" : "missing");
        const ChosenLevel player;
        const fs::path list = player.files.data / "pkg_infos.dat";
        fs::remove(list);
        if (isFolder)
            fs::create_directory(list);

        const Outcome outcome = runGuarded(player.files.data.path(), player.files.user, playLevel(false));
        EXPECT_EQ(outcome.status, 1) << outcome.log;
        EXPECT_THAT(outcome.lastLine(), StartsWith("ferrovane: E/TKV no level can be played: the data root "
                                                   "has no level list 'pkg_infos.dat'"));
        EXPECT_EQ(outcome.log.find("cannot read '" + list.string() + "': Is a directory") !=
                      std::string::npos,
                  isFolder)
            << outcome.log;
        player.expectKept();
    }
}

TEST(LevelList, ThatCannotBeReadOrADataRootThatCannotBeListedIsSaidAndFailsTheRun)
{
    // The list cannot be opened; or the data root's files can be opened by their names, but which of them are
    // levels cannot be told. Root, whom no permission stops, plays as an account of no rights.
    const bool asRoot = geteuid() == 0;
    const passwd* nobody = getpwuid(kNobody);
    ASSERT_TRUE(!asRoot || nobody);
    for (const bool isListUnreadable : {true, false}) {
        SCOPED_TRACE(isListUnreadable ? "an unreadable list" : "an unlistable data root");
        const ChosenLevel player(asRoot ? nobody->pw_name : lookUpAccount().name);
        const TempFolder& data = player.files.data;
        const TempFolder folder;
        folder.write("script", playLevel(false));
        std::vector<std::string> words = headlessCommand(data.path(), player.files.user, folder / "script");
        if (asRoot)
            runAsNobody(words, player.files.user, {folder.path(), data.path()});
        if (isListUnreadable) {
            data.write("pkg_infos.dat", starterFile("pkg_infos.dat"));
            fs::permissions(data / "pkg_infos.dat", fs::perms::none);
        } else {
            fs::permissions(data.path(), fs::perms::owner_exec | fs::perms::others_exec,
                            fs::perm_options::replace);
        }

        words.insert(words.begin(), {"timeout", "-s", "KILL", std::to_string(kWallClockLimit)});
        const Outcome outcome = runProgram(words);
        fs::permissions(data.path(), fs::perms::owner_all, fs::perm_options::replace);
        EXPECT_EQ(outcome.status, 1) << outcome.log;
        const std::string denied = std::strerror(EACCES);
        if (isListUnreadable) {
            EXPECT_THAT(outcome.log,
                        HasSubstr("cannot read '" + (data / "pkg_infos.dat").string() + "': " + denied));
            EXPECT_THAT(outcome.lastLine(),
                        StartsWith("ferrovane: E/TKV no level can be played: the level list "
                                   "'pkg_infos.dat' cannot be read"));
        } else {
            EXPECT_THAT(outcome.lastLine(),
                        StartsWith("ferrovane: E/TKV no level can be played: the data root '" +
                                   data.path().string() + "/' cannot be listed (" + denied + ")"));
        }
        player.expectKept();
    }
}

TEST(LevelList, WhoseReadFailsInTheMiddleIsSaidAndFailsTheRun)
{
    // The levels' names lie past the first block, which is all that the disk gives; without them every level
    // would be offered with no name.
    const ChosenLevel player;
    const std::string list = starterFile("pkg_infos.dat");
    std::string padded = list.substr(0, 2);
    for (int line = 0; line < 1000; ++line)
        padded += asBytes(u"a line that no level reads\r\n");
    player.files.data.write("pkg_infos.dat", padded + list.substr(2));

    std::vector<std::string> failingDisk = preloading("libfailing_reads.so");
    failingDisk.push_back("FAILING_READS_OF=/pkg_infos.dat");
    const Outcome outcome =
        runGuarded(player.files.data.path(), player.files.user, playLevel(false), failingDisk);
    EXPECT_EQ(outcome.status, 1) << outcome.log;
    EXPECT_THAT(outcome.lastLine(), StartsWith("ferrovane: E/TKV no level can be played: the level list "
                                               "'pkg_infos.dat' cannot be read"));
    player.expectKept();
}

/// What lies in the folder, by name.
std::map<std::string, std::string> contentsOf(const TempFolder& folder)
{
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        contents[entry.path().filename().string()] = folder.read(entry.path().filename().string());
    return contents;
}

TEST(AccountsNameThatCannotBeLookedUp, IsSaidAndNoneOfThePlayersFilesIsSaved)
{
    // A service that is down, and one that fails a question and answers the next: asked once for both, the
    // settings and the scores never go by two names.
    for (const bool isFlaky : {false, true}) {
        SCOPED_TRACE(isFlaky ? "flaky" : "down");
        const KeptFiles files;
        files.user.write("tutorial.save", "1\n0 1\n");
        files.user.write("engine.cfg", "mouse_sensitivity 1.5\n");
        const std::map<std::string, std::string> before = contentsOf(files.user);
        const TempFolder folder;
        folder.write("script", playLevel(true));

        const Outcome outcome = runProgram(withUnreachableAccounts(
            headlessCommand(files.data.path(), files.user, folder / "script"), isFlaky));
        EXPECT_EQ(outcome.status, 1) << outcome.log;
        EXPECT_THAT(outcome.output, ContainsRegex("label: [0-9]+:[0-9]+:[0-9]+"));
        EXPECT_TRUE(
            saidBefore(outcome,
                       "E/TKV cannot save the player's files: the account's name cannot be looked up (" +
                           std::string(std::strerror(EIO)) + ")",
                       "deinit"))
            << outcome.log;
        EXPECT_THAT(outcome.lastLine(), StartsWith("ferrovane: E/TKV cannot save the player's files"));
        EXPECT_EQ(contentsOf(files.user), before);
    }
}

TEST(PlayersFileSavedByAnEditor, IsReadWholeWithNoCopy)
{
    // As editors leave them: the last line without its end, and a note among the settings.
    const std::string unlocked = "UNLOCKED MAP=" + std::to_string(levelNameHash("level003.pkg"));
    const std::string settings = "# my note\r\nPLAYER NAME=Zo\u00EB\r\n" + unlocked + "\r\nVOLUME=21";
    for (const Encoding encoding : {Encoding::Utf8, Encoding::Utf8Marked, Encoding::Utf16}) {
        SCOPED_TRACE(static_cast<int>(encoding));
        const KeptFiles files;
        files.user.write(settingsName(), encoded(settings, encoding));
        files.user.write("engine.cfg", encoded("mouse_sensitivity 1.5\nv_mouse_reverse 1", encoding));

        const Outcome outcome = runGuarded(files.data.path(), files.user, playLevel(false));
        EXPECT_EQ(outcome.status, 0) << outcome.log;
        EXPECT_THAT(outcome.log, AllOf(Not(HasSubstr("copied to")), Not(HasSubstr("settings"))));
        EXPECT_FALSE(files.user.has(settingsName() + ".bad"));
        EXPECT_FALSE(files.user.has("engine.cfg.bad"));
        EXPECT_THAT(files.user.read(settingsName()),
                    AllOf(HasSubstr(asBytes(u"PLAYER NAME=Zo\u00EB\r\n")),
                          HasSubstr(asBytes(widenString(unlocked))), HasSubstr(asBytes(u"VOLUME=21\r\n"))));
        EXPECT_EQ(files.user.read("engine.cfg"), "mouse_sensitivity 1.5\nv_mouse_reverse 1\n");
    }
}

} // namespace
} // namespace ferrovane::test
