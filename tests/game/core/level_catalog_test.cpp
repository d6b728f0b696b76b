/*
 * Installs empty level packages and a list of level details, builds a catalog from them and checks
 * which levels it lists and which are open. The order of the records matters, since unlocking goes
 * from a level to the one after it. Progress comes back in two ways: through a stored hash given
 * to the build, or through the scores saved by an earlier catalog. Without the list of details the
 * catalog stays empty and refuses to save, which protects an existing scores file.
 */
#include "game/core/level_catalog.h"
#include "support/test_host.h"

#include <gmock/gmock.h>

namespace ferrovane::test {
namespace {

using testing::ElementsAre;

struct Catalog : testing::Test, TestHost {
    void install(std::initializer_list<std::string> levels, std::string_view infos = "")
    {
        data.writeWide("pkg_infos.dat", infos);
        for (const std::string& level : levels)
            data.write(level + ".pkg", "");
    }

    static LevelCatalog build(int unlockedHash = -1)
    {
        LevelCatalog catalog;
        catalog.buildLevelCatalog(unlockedHash);
        return catalog;
    }

    /// Those of locked levels in brackets.
    static std::vector<std::string> names(const LevelCatalog& catalog)
    {
        std::vector<std::string> found;
        for (const LevelRecord& level : catalog.records())
            found.push_back(level.enabled ? level.name : "(" + level.name + ")");
        return found;
    }
};

TEST_F(Catalog, ListsMainAndBonusLevelsUpToTheirFirstGaps)
{
    // Level002 does not count as level002, so the main levels end at 001 and level003 is not
    // reached. The bonus levels start again at 100 and end before the missing 102.
    install({"training", "level001", "Level002", "level003", "level100", "level101", "level103"},
            "training=Škola\ntraining_map_size=4000xx3000.5\ntraining_map_off=-10;20\n"
            "level001_map_size=x3000\nlevel001_map_off=nan;inf");
    const LevelCatalog catalog = build();
    const auto mapOf = [&](int index) {
        const LevelRecord& level = *catalog.recordAt(index);
        return std::array{level.mapWidth, level.mapHeight, level.mapOffsetX, level.mapOffsetY};
    };

    ASSERT_THAT(names(catalog), ElementsAre("training", "(level001)", "(level100)", "(level101)"));
    EXPECT_EQ(catalog.recordAt(0)->displayName, u"Škola");
    EXPECT_EQ(catalog.recordAt(0)->hash, 2857563282u);
    // 4000xx3000.5 still gives two sizes, x3000 gives a width alone, and nan and inf become 0.
    EXPECT_THAT(mapOf(0), ElementsAre(4000, 3000.5, -10, 20));
    EXPECT_THAT(mapOf(1), ElementsAre(3000, 0, 0, 0));
    EXPECT_EQ(catalog.recordAt(4), nullptr);
}

TEST_F(Catalog, UnlocksOneMainLevelAtATime)
{
    install({"training", "level001", "level100"});
    LevelCatalog catalog = build();
    EXPECT_EQ(catalog.nextLevelPackage("training.pkg"), "");

    for (const char* finished : {"training.pkg", "level001.pkg", "level100.pkg", "unknown.pkg"})
        catalog.unlockNextLevel(finished);
    // level001 is followed in the list by a bonus level, which stays locked; the last level and
    // the unknown package unlock nothing.
    EXPECT_THAT(names(catalog), ElementsAre("training", "level001", "(level100)"));
    EXPECT_EQ(catalog.unlockedCount(), 2u);
    EXPECT_EQ(catalog.nextLevelPackage("training.pkg"), "level001.pkg");
    EXPECT_EQ(catalog.nextLevelPackage("unknown.pkg"), "");
}

TEST_F(Catalog, AStoredHashOpensEverythingUpToItsLevel)
{
    install({"training", "level001", "level002"});
    // The parameter is an int, so the unsigned hash is cast. 12345 belongs to no level and leaves
    // training alone open.
    EXPECT_THAT(names(build(static_cast<int>(levelNameHash("level001.pkg")))),
                ElementsAre("training", "level001", "(level002)"));
    EXPECT_THAT(names(build(12345)), ElementsAre("training", "(level001)", "(level002)"));
}

TEST_F(Catalog, ProgressInTimeAttackOutlastsTheRun)
{
    install({"training", "level001", "level002"});
    LevelCatalog catalog = build();
    catalog.findLevelByPackage("training.pkg")->timeAttackScores.submit({.score = 1});
    // A check point score does not open the next level, so level002 stays locked.
    catalog.findLevelByPackage("level001.pkg")->checkPointScores.submit({.score = 1});
    ASSERT_TRUE(catalog.saveScores());

    EXPECT_THAT(names(build()), ElementsAre("training", "level001", "(level002)"));
}

TEST_F(Catalog, WithoutTheLevelListTheScoresAreLeftAlone)
{
    data.write("training.pkg", "");
    user.write(ScoresFile().name(), "precious");
    LevelCatalog catalog = build();

    EXPECT_THAT(names(catalog), ElementsAre());
    EXPECT_FALSE(catalog.saveScores());
    EXPECT_EQ(user.read(ScoresFile().name()), "precious");
}

} // namespace
} // namespace ferrovane::test
