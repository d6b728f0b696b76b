#include "packer/data_root.h"
#include "packer/scratch_folder.h"

#include <gmock/gmock.h>

namespace ferrovane::packer {
namespace {

using testing::HasSubstr;

TEST(DataRoot, RefusesWhatItCannotOrMustNotWrite)
{
    const ScratchFolder folder;
    const auto refusalOfWriting = [&](const std::string& name) {
        return refusalOf([&] { folder.root().write(name, "text"); });
    };

    EXPECT_EQ(refusalOfWriting("wagons/us/coach.cfg"), "");
    EXPECT_THAT(refusalOfWriting("wagons"), HasSubstr("cannot be written"));
    // Filled in place of another folder, it names the file in that one, with the reason.
    EXPECT_EQ(refusalOf([&] { DataRoot(folder.output(), "my-data").write("wagons", "text"); }),
              "my-data: 'wagons' cannot be written: Is a directory");
    EXPECT_THAT(refusalOfWriting("../sources/keys.sc"), HasSubstr("outside the data root"));
    EXPECT_THAT(refusalOfWriting(folder.sources() / "keys.sc"), HasSubstr("outside the data root"));
}

} // namespace
} // namespace ferrovane::packer
