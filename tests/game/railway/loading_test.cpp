/*
 * Checks what loading a level does to the scene, the rules and the log, and how the text files for
 * tracks, wagons and substitutions are read. Most tests write or pass a definition, load it, and
 * compare the parsed values with the number of logged complaints. A faulty line costs only itself
 * and a message, while a file that fails its signature also clears moduleRunning. Files written
 * with writeSigned pass that check, and those written with plain write do not.
 */
#include "game/core/level_roots.h"
#include "game/railway/level/level.h"
#include "game/railway/track/target.h"
#include "game/railway/trains/wagon_def.h"
#include "game/railway/trains/wagon_substitutions.h"
#include "game/railway/yards.h"

namespace ferrovane::test {
namespace {

TEST(Loading, SortsTheSceneUnderItsRoots)
{
    Layout yard;
    addFork(yard);
    const SceneNode& house = yard.addBox("ms:house", {0, 0, 0}, {1, 1, 1});
    // Fetched before the load, because loading takes this node out of its parent and leaves it
    // without one.
    const SceneNode& models = *findNode("tr:loko_root");
    yard.load(kForkPortals, SpawnMode::CheckPoint);

    EXPECT_EQ(house.parent(), nodeFromHandle(LevelRoots::instance().collisionRoot));
    EXPECT_EQ(objectOfNode<Mask>(findNode("tr:camera_limit")->parent()), LevelRoots::instance().noClickMask);
    EXPECT_FALSE(models.parent());
    EXPECT_EQ(yard.onlooker.lastNotice.event, TutorialEvent::GameMode);
    EXPECT_EQ(yard.onlooker.lastNotice.value, 2);
    EXPECT_THAT(yard.log, testing::IsEmpty());

    yard.spawn("diesel", "railIn", "railOut");
    unloadLevel();
    // The train is still on the line when the level goes, so unloading has to report it to the
    // onlooker as well as clear the network and the score.
    EXPECT_EQ(yard.onlooker.forgottenTrains, 1);
    EXPECT_FALSE(yard.network.findSegment("railIn"));
    EXPECT_EQ(yard.rules.score, 0);
}

TEST(Loading, ThatFillsOneOfTheEnginesTablesNamesIt)
{
    Layout yard;
    // Each meets every other at both ends: a million junctions, where a table holds 65,535.
    for (int i = 0; i < 1000; ++i)
        yard.addRail("rail" + std::to_string(i), {0, 0}, {10, 0});
    // 1000 rails form 499,500 pairs, and two ends each make 999,000 junctions. The load has to
    // stop with an exception that names the table and the layer, so the text is compared whole.
    EXPECT_THAT([&] { yard.load(""); }, testing::ThrowsMessage<TableFull>(testing::StrEq(
                                            "the engine's table of junctions in the level layer is full")));
}

TEST(Loading, GivesEachLevelItsSkyEvenWithoutItsFile)
{
    Layout yard;
    // The columns are the package, the sky before the load and the sky after it. The level's
    // number picks the sky and the folder in front stays: level007 turns a/skybox01_cubic into
    // a/skybox07_cubic. The numbers 100 and 0 both end at 01, and a name with three digits is left
    // as it is.
    for (const auto& [package, before, after] :
         {std::array{"level007.pkg", "a/skybox01_cubic", "a/skybox07_cubic"},
          {"intro.pkg", "skybox01_cubic", "skybox02_cubic"},
          {"level100.pkg", "skybox05_cubic", "skybox01_cubic"},
          {"level0", "skybox05_cubic", "skybox01_cubic"},
          {"level007.pkg", "skybox123_cubic", "skybox123_cubic"}}) {
        yard.startOver();
        ResourceNames& names = yard.engine.resourceNames();
        MaterialParam& sky = createObject<Material>(ObjectLayer::Level).param(MaterialSlot::SkyTexture);
        sky.setTextureRecord({.id = names.idOf(before), .isSky = true});
        // No track definition was written for these packages, so the load returns false, yet the
        // sky must have been changed by then.
        EXPECT_FALSE(loadLevel("us", package, SpawnMode::FreeRun, nullptr));
        EXPECT_EQ(names.nameOf(sky.textureRecord().id), after);
    }
    // Two of the rows use level007.pkg, and the log is kept across startOver.
    EXPECT_EQ(yard.logged("Couldn't read the track definition file 'level007.dat'!"), 2);
    EXPECT_FALSE(yard.rules.running);
}

TEST(Loading, TheIntroRunsUnseenAndUnheard)
{
    Layout yard;
    addFork(yard);
    deleteNode(*findNode("tr:camera_limit"));
    yard.data.writeSigned("intro.dat", kForkPortals + "[io_pairs]\nrailIn railOut\n[predef_trains]\nlocal\n");
    ASSERT_TRUE(loadLevel("us", "intro.pkg", SpawnMode::FreeRun, nullptr));
    yard.run(45s);

    EXPECT_EQ(yard.rules.score, 1);
    EXPECT_EQ(yard.network.trackAlpha(), 0);
    EXPECT_FALSE(meshOfNode(findNode("mesh:icon"))->isDrawn());
    // The intro also sends no GameMode notice and does not complain about the deleted
    // camera_limit, unlike an ordinary level. The score of 1 shows that a train did cross the
    // unseen track within the 45 seconds.
    EXPECT_EQ(yard.onlooker.events[TutorialEvent::GameMode], 0);
    EXPECT_THAT(yard.log, testing::IsEmpty());
}

TEST(Loading, ASceneWithoutModelsOrALimitIsHarmless)
{
    Layout yard;
    addPlainLine(yard);
    deleteNode(*findNode("tr:loko_root"));
    deleteNode(*findNode("tr:camera_limit"));
    yard.load(kLinePortals + "[io_pairs]\nrailIn railOut\n[predef_trains]\nlocal\n[target_defs]\ntg1 railA\n",
              SpawnMode::NewFreeRun);
    yard.run(1s);
    // Without a model the train is given up after one message, and the game runs on with an empty
    // network.
    EXPECT_EQ(yard.network.trainCount(), 0);
    EXPECT_EQ(yard.logged("has no model"), 1);
    EXPECT_EQ(yard.logged("Please, use 'camera_limit' name for the limit mesh!"), 1);
}

TEST(TrackDefinition, IsReadSectionBySection)
{
    Layout yard;
    addFork(yard);
    // A setting counts only below its header, so the first passmark is ignored. Text after the
    // closing bracket, comments, blank lines and unknown keys pass without a message. Keys are
    // case-sensitive, the last value wins, and a number ends at the first character that does not
    // fit: 3 is replaced by 25x, read as 25.
    yard.load("passmark 1\n"
              "[params] and so on\n# passmark 2\npassmark 3\n\tpassmark\t25x\nPassmark 4\nunknown\n  \n"
              "[io_defs]\nrailIn io 0080fF\nrailOut o\nrailOut o 000000\nrailOut2 o randcl\n"
              "[io_pairs]\nrailIn railOut tg1|tm300\n"
              "[predef_trains]\n0|local  shunter\n"
              "[io_pairs]\nrailIn railOut2\n"
              "[target_defs]\ntg1 railZ||railMain|railLoop 010203\ntg1 railA\n");

    const LevelRules& rules = yard.rules;
    EXPECT_THAT(yard.log, testing::IsEmpty());
    EXPECT_EQ(rules.params.passmark, 25);
    // The limit comes from the option tm300 of an entry-exit pair, not from a setting of its own.
    EXPECT_EQ(rules.countdownEnd, 300);
    EXPECT_TRUE(rules.ioDefinitions.isEntry(&yard.segment("railIn")));
    EXPECT_FALSE(rules.ioDefinitions.isEntry(&yard.segment("railOut")));
    EXPECT_EQ(rules.ioDefinitions.exitColour(&yard.segment("railIn")), (Colour32{0, 128, 255, 255}));
    EXPECT_EQ(rules.ioDefinitions.exitColour(&yard.segment("railOut")), (Colour32{255, 0, 0, 255}));
    // The colour is drawn at random for randcl, so only its opacity can be checked.
    EXPECT_EQ(rules.ioDefinitions.exitColour(&yard.segment("railOut2")).alpha, 255);
    EXPECT_EQ(rules.ioPairs.at(0).options, "tg1 tm300");
    // Both names are replaced by their wagons: local gives diesel coach and shunter gives diesel.
    // A space follows each wagon, the last one too.
    EXPECT_EQ(rules.predefTrains.at(0).composition, "diesel coach diesel ");
    EXPECT_TRUE(isPairAllowed(rules.predefTrains[0], rules.ioPairs[0]));
    // Pairs are numbered on through a second [io_pairs] section, so railIn railOut2 is number 1,
    // and the train that names only pair 0 may not use it.
    EXPECT_FALSE(isPairAllowed(rules.predefTrains[0], rules.ioPairs.at(1)));
    EXPECT_EQ(rules.targets.list().size(), 2u);
    // Both lines for tg1 are kept, and find returns the first. Its unknown railZ and the empty
    // name are passed over, which leaves railMain and railLoop with their middle at 390 m.
    EXPECT_EQ(rules.targets.find("tg1")->position().x, 39000);
    EXPECT_EQ(yard.segmentsThat(&RailSegment::isTarget), "railA railMain railLoop");
}

TEST(TrackDefinition, SkipsAndNamesEachLineThatCannotWork)
{
    // Each line comes with whether it must be skipped. Pairs count from 0 and skipped ones are
    // counted too, even the blank line, so the only valid pair is number 4. That is why 5|local is
    // out of range, 0|3|local has no usable pair left, and 0|4|shunter works.
    const std::vector<std::pair<std::string, bool>> linesAndSkips = {
        {"[params]", false},
        {"passmark", true},
        {"passmark 0", true},
        {"hour_train_freq 0", true},
        {"hour_train_freq 2000000000", true},
        {"time_bonus_off_min -1", true},
        {"[io_defs]", false},
        {"railIn", true},
        {"railZ i", true},
        {"railAlone o", true},
        {"railOut o red", true},
        {"railOut o -00001", true},
        {"[io_pairs]", false},
        {"railIn railZ", true},
        {"railAlone railOut", true},
        {"railIn railOut " + std::string(64, 'x'), true},
        {" \t ", true},
        {"railIn railOut", false},
        {"[predef_trains]", false},
        {"5|local", true},
        {"-1|local", true},
        {"0|3|local", true},
        {"4|nobody", true},
        {"0|4|shunter", false},
        {"[target_defs]", false},
        {"tg1 railZ", true},
        {"tg2 railA 12345", true},
    };
    Layout yard;
    addPlainLine(yard);
    yard.addRail("railAlone", {0, 90}, {100, 90});
    std::string text;
    for (const auto& [line, skipped] : linesAndSkips)
        text += line + "\n";
    yard.load(text, SpawnMode::TimeAttack);

    int number = 0; // the header is the packer's: the numbers are those of the author's source
    for (const auto& [line, skipped] : linesAndSkips)
        EXPECT_EQ(yard.logged("level001.dat, line " + std::to_string(++number) + " "), skipped) << line;
    EXPECT_EQ(yard.rules.params.hourTrainFreq, 60);
    // A bad colour discards the whole line: railOut o red leaves no exit at all, not one with a
    // default colour.
    EXPECT_TRUE(yard.rules.ioDefinitions.exits().empty() && yard.rules.targets.list().empty());

    // The skipped pairs have kept their numbers.
    yard.frame();
    ASSERT_EQ(yard.network.trainCount(), 1);
    // A single wagon shows that shunter was spawned, as local would have brought two.
    EXPECT_EQ(yard.network.trains()[0]->wagons().size(), 1u);
}

TEST(TrackDefinition, IsReadWhenCorruptButEndsTheModule)
{
    Layout yard;
    // Plain write leaves out the signature. The values are still taken over and loadLevel returns
    // true, but the module is told to stop.
    yard.data.write("level002.dat", "[params]\npassmark 7\n");
    EXPECT_TRUE(loadLevel("us", "level002.pkg", SpawnMode::FreeRun, nullptr));
    EXPECT_EQ(yard.rules.params.passmark, 7);
    EXPECT_EQ(yard.logged("Corrupted data file 'level002.dat'!"), 1);
    EXPECT_FALSE(moduleRunning);
}

TEST(WagonDefinitions, KeepTheirDefaultsWhereAValueCannotWork)
{
    Layout yard;
    yard.rules.wagonset = "us";
    yard.data.writeSigned("wagons/us/odd.cfg",
                          "d1 1\nd1 12.5cm\nd2 0\nd3 nan\nfw_speed inf\nbw_speed -5\nfw_accel 0\n"
                          "bw_accel\t9\nelectric 1x\nbiohazard true\nsnd_idle a b\nkey value\n");
    const WagonDef& wagon = *WagonDefRegistry::instance().get("odd");
    // Units after a number are dropped, so 12.5cm replaces the refused 1. Zero, nan, inf and
    // negative values leave the defaults in place, such as 2500 for d2.
    EXPECT_THAT((std::array{wagon.d1, wagon.d2, wagon.d3, wagon.fwSpeed, wagon.bwSpeed, wagon.fwAccel,
                            wagon.bwAccel}),
                testing::ElementsAre(12.5f, 2500, 2700, 0, 0, 5, 2));
    // Flags are read as numbers: 1x counts as 1, while the word true has no digits and leaves the
    // flag off.
    EXPECT_TRUE(wagon.electric && !wagon.biohazard);
    EXPECT_EQ(wagon.sndIdle, "a b");
    EXPECT_EQ(yard.logged("wagons/us/odd.cfg, line "), 6);

    yard.rules.wagonset = "other";
    // A wagon once loaded is handed out again by name even after the wagonset changes. Only a name
    // not asked for before, such as coach, is looked up under the new set.
    EXPECT_EQ(WagonDefRegistry::instance().get("odd"), &wagon);
    EXPECT_TRUE(moduleRunning);
    EXPECT_FALSE(WagonDefRegistry::instance().get("coach"));
    EXPECT_EQ(yard.logged("Corrupted data file 'wagons/other/coach.cfg'!"), 1);
    EXPECT_FALSE(moduleRunning);
}

TEST(WagonSubstitutions, ResolveByWagonsetAndSurviveFaultyLines)
{
    Layout yard;
    // The lines before [a] and after [] have no name to belong to, which gives two messages.
    // [broken does not end the section, so it and @us;short are both reported under a. The second
    // @us line replaces old, and its empty field is skipped.
    yard.data.writeSigned("train_subs.cfg",
                          "@us;x;orphan\n[a] remark\n@us;x;old\n@us;;x;one two\n@eu;x;three\n"
                          "[broken\n@us;short\nremark\n[b]\n@eu;x;four\n[]\n@us;x;orphan\n");
    const WagonSubstitutions& substitutions = WagonSubstitutions::instance();
    EXPECT_EQ(substitutions.resolve("a  b", "eu"), "three four ");
    // There is no us entry for b, so it is reported and left out, and the rest of the composition
    // is still resolved.
    EXPECT_EQ(substitutions.resolve("b a", "us"), "one two ");
    EXPECT_EQ(yard.logged("Missing wagon definition: 'b'\n\tWagonset: 'us'"), 1);
    EXPECT_EQ(yard.logged("Missing a substitution name [...] before the definition !"), 2);
    EXPECT_EQ(yard.logged("Missing ']' in the wagon substitution name 'a' !"), 1);
    EXPECT_EQ(yard.logged("Missing a token in the definition 'a' !"), 1);
}

TEST(GameObjects, AreMadeOnlyForTheirExactClassNumbers)
{
    Layout yard;
    for (const int number : {0x140, 0x240, 0x260, 0x360, 0x460, 0x560, 0x660, 0x760}) {
        ModuleObject* object = yard.game.createGameObject(number);
        EXPECT_TRUE(object);
        EXPECT_FALSE(yard.game.createGameObject(number + 1));
        // Destroying under the wrong number must do nothing, or the next line would destroy the
        // same object twice.
        yard.game.destroyGameObject(number + 1, object);
        yard.game.destroyGameObject(number, object);
    }
}

} // namespace
} // namespace ferrovane::test
