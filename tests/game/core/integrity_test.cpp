/*
 * Writes data files under a test host's data root and checks two things computed from them:
 * whether one file's signature holds, and the fingerprint of the whole set. A signature ties
 * contents to the file name and is accepted just for paths that stay under the data root. The
 * fingerprint is a checksum over the files' checksums, so it depends on their order. A corrupt
 * wagon file also stops the module.
 */
#include "base/crc32.h"
#include "base/data_file_header.h"
#include "game/core/file.h"
#include "game/core/integrity.h"
#include "game/core/module.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

namespace ferrovane::test {
namespace {

TEST(DataFileSignature, BindsAFileToItsNameAndContents)
{
    TestHost host;
    const auto passes = [&](const std::string& name, const std::string& bytes) {
        host.data.write(name, bytes);
        return checkDataFileSignature(dataRoot() + name);
    };
    const std::string sound = signDataFile("level.dat", std::string(10000, 'x'));

    EXPECT_TRUE(passes("sub/level.dat", sound));
    // The folder does not count towards the signed name, but letter case does.
    EXPECT_FALSE(passes("LEVEL.dat", sound));
    EXPECT_FALSE(passes("level.dat", sound + "x"));
    // The signature takes 24 characters, as in the literal below, so 20 bytes end inside it.
    EXPECT_FALSE(passes("level.dat", sound.substr(0, 20)));
    EXPECT_FALSE(passes("level.dat", "!" + sound.substr(1)));
    EXPECT_FALSE(checkDataFileSignature(dataRoot() + "missing.dat"));
    // The check values of nine digits and of nothing, in either case.
    EXPECT_TRUE(passes("123456789", "#QX4PKG:765E7680ffffffff"));
}

TEST(DataFileSignature, IsNotLookedForOutsideTheDataRoot)
{
    TestHost host;
    host.user.writeSigned("level.dat", "text");
    const std::filesystem::path outside = host.user / "level.dat";
    // This path begins with the data root's own text and then climbs out of it, so a mere
    // comparison of prefixes would accept it.
    const std::string roundabout = dataRoot() + outside.lexically_relative(host.data.path()).string();
    ASSERT_TRUE(std::filesystem::exists(roundabout));

    EXPECT_FALSE(checkDataFileSignature(roundabout));
    EXPECT_FALSE(checkDataFileSignature(outside));
}

TEST(DataFingerprint, CoversTheSoundFilesOfTheRootAndTheWagonsInNameOrder)
{
    TestHost host;
    EXPECT_EQ(computeDataFingerprint(), 0xFFFFFFFFu);

    // c.DAT drops out for its upper-case ending and ptcl/d.cfg for its folder; the unsigned file
    // in the root is passed over without stopping the module.
    for (const char* name : {"wagons/us/a.cfg", "b%s%n.dat", "a.cfg", "c.DAT", "ptcl/d.cfg"})
        host.data.writeSigned(name, name);
    host.data.write("unsigned.dat", "text");
    std::vector<std::uint32_t> checksums;
    for (const char* name : {"a.cfg", "b%s%n.dat", "wagons/us/a.cfg"})
        checksums.push_back(crc32String(host.data.read(name)));

    EXPECT_EQ(computeDataFingerprint(), crc32Buffer(std::as_bytes(std::span(checksums))));
    EXPECT_EQ(host.logged("/b%s%n.dat"), 1);
    EXPECT_TRUE(moduleRunning);
}

TEST(DataFingerprint, ReportsEveryCorruptWagonFileAndEndsTheModule)
{
    TestHost host;
    host.data.write("wagons/a.cfg", "text");
    host.data.write("wagons/us/b.dat", "");
    computeDataFingerprint();

    EXPECT_EQ(host.logged("Corrupted data file '" + dataRoot() + "wagons/"), 2);
    EXPECT_FALSE(moduleRunning);
}

} // namespace
} // namespace ferrovane::test
