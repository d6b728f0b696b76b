/*
 * Wraps a descriptor whose calls throw and checks that the wrapper lets no exception out, stops
 * the module and logs just the first fault. The descriptor counts its own destruction in a
 * variable of the test, which shows that the wrapper owns what it is given.
 */
#include "engine/scene/value_stream.h"
#include "game/core/guard.h"
#include "support/test_host.h"

#include <gmock/gmock.h>

namespace ferrovane {
namespace {

/// Fails at every call that may fail, and counts its destruction.
class FaultyDescriptor final : public NodeDescriptor {
public:
    explicit FaultyDescriptor(int& destroyed) : destroyed_(destroyed) {}
    ~FaultyDescriptor() override { ++destroyed_; }

    // This one does not throw, so the test can see the wrapped object's own id come through.
    ClassId classId() const override { return ClassId::CloudEmitter; }
    void write(DescriptorStream& /*stream*/) const override { throw std::runtime_error("cannot write"); }
    void read(DescriptorStream& /*stream*/) override { throw std::runtime_error("cannot read"); }
    void applyTo(ModuleObject& /*object*/) const override { throw std::runtime_error("cannot apply"); }
    void captureFrom(ModuleObject& /*object*/) override { throw std::runtime_error("cannot capture"); }
    void finish() override { throw std::runtime_error("cannot finish"); }

private:
    int& destroyed_;
};

TEST(GuardedDescriptor, KeepsEveryFaultFromTheHostAndLogsTheFirst)
{
    test::TestHost bed;
    ModuleObject object;
    engine::ValueStream stream;
    // Declared outside the block below, since the descriptor's destructor still writes to it.
    int destroyed = 0;
    {
        const std::unique_ptr<NodeDescriptor> descriptor(
            GuardedDescriptor::wrap(new FaultyDescriptor(destroyed)));
        EXPECT_EQ(descriptor->classId(), ClassId::CloudEmitter);
        // Three rounds of five calls ask for fifteen faults; the single log line must name the
        // first, from read().
        for (int time = 0; time < 3; ++time) {
            EXPECT_NO_THROW(descriptor->read(stream));
            EXPECT_NO_THROW(descriptor->applyTo(object));
            EXPECT_NO_THROW(descriptor->finish());
            EXPECT_NO_THROW(descriptor->captureFrom(object));
            EXPECT_NO_THROW(descriptor->write(stream));
        }
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(moduleRunning);
    EXPECT_EQ(bed.logged(kModuleGaveUp), 1);
    EXPECT_EQ(bed.logged(std::string(kModuleGaveUp) + ": cannot read"), 1);
    EXPECT_EQ(GuardedDescriptor::wrap(nullptr), nullptr);
}

} // namespace
} // namespace ferrovane
