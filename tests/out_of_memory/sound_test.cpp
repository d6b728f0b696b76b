// A sound opened while memory runs out, at each allocation in turn: the game hears of the fault or gets the
// sound, never a crash, and a sound that could not be read for want of memory is not taken for a broken one.

#include "out_of_memory/failing_allocator.h"
#include "support/test_host.h"

#include <gmock/gmock.h>

namespace ferrovane::test {
namespace {

TEST(OutOfMemory, ASoundOpenedAtAnyFailingAllocationIsOpenedOrSaysSoAndOpensOnceMemoryIsBack)
{
    long nth = 0;
    int thrown = 0;
    for (;; ++nth) {
        SCOPED_TRACE(testing::Message() << "allocation " << nth);
        TestHost bed;
        bed.data.writeSound("groups/horn", 1);
        SoundHandle handle = 5;
        bool opened = false;
        bool hasFailed = false;
        {
            const FailingAllocation failing(nth, false);
            try {
                opened = bed.engine.sound().open("groups/horn", handle, {});
            } catch (const std::bad_alloc&) {
                ++thrown;
                EXPECT_EQ(handle, kNoSound);
            }
            hasFailed = failing.hasFailed();
        }
        EXPECT_EQ(bed.logged("broken sound"), 0);
        EXPECT_EQ(bed.logged("missing sound"), 0);
        if (!opened) {
            EXPECT_TRUE(bed.engine.sound().open("groups/horn", handle, {}));
            EXPECT_NE(handle, kNoSound);
        }
        if (!hasFailed)
            break;
    }
    EXPECT_GT(thrown, 0);
    std::cout << nth << " allocations to open a sound, " << thrown << " of them failing it\n";
}

} // namespace
} // namespace ferrovane::test
