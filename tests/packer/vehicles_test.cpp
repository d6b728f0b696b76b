/*
 * Builds one small cart from text and checks its geometry, its wheel motion and the refusals of
 * the files behind it. The geometry tests read the vehicle directly, with or without a motor. The
 * refusal tests write source files to a scratch folder, break one thing at a time and compare the
 * message, which has to name the file and the line.
 */
#include "packer/scratch_folder.h"
#include "packer/vehicles/train_sets.h"
#include "packer/vehicles/vehicle.h"
#include "packer/vehicles/wagon_file.h"

#include <gmock/gmock.h>

namespace ferrovane::packer {
namespace {

// The numbers are chosen for the tests below: the body part starts at y = 80, while wheels of
// radius 50 reach down to the rail. Each key has a line of its own, which the expected messages
// count on.
constexpr std::string_view kCart =
    R"(parts = [{ x = [100, -500], y = [80, 120], width = 200, colour = "red" }]
wheels = [{ axles = [0, -400], radius = 50, rods = true, colour = "red" }]
colours = { red = "#ff0000" }
anchors = { icons = [0, 0, 0], camera = [0, 0, 0], headlights = [[0, 0, 0], [0, 0, 0], [0, 0, 0]] }
)";

// The speeds alone decide here whether the cart has a motor; the rest of the wagon's definition
// keeps its defaults.
Vehicle readCart(bool isMotor)
{
    WagonFile wagon;
    if (isMotor)
        wagon.definition.fwSpeed = wagon.definition.bwSpeed = 50;
    return readVehicle(TomlValue::parse(kCart, "cart.toml"), wagon);
}

TEST(Vehicles, WheelsRollWithoutSlipping)
{
    const Vehicle cart = readCart(true);
    const Motion& wheel = cart.movingParts.at(0).motion;

    // The game plays a second of the motion for every 250 cm. A quarter turn brings the front to the rail.
    EXPECT_NEAR(wheel.period * 250, 314.16, 0.01);
    // A quarter of the keys is a quarter of the turn. The point 50 ahead of the axle is then 50
    // below it, and the axle's own height of 50 brings the sum to zero.
    const Vec3 front = transformPoint(wheel.keys.at(wheel.keys.size() / 4), {50, 0, 0});
    EXPECT_NEAR(length(front + cart.movingParts[0].origin), 0, 0.01);
}

TEST(Vehicles, AWagonWithoutAMotorHasItsWheelsInItsBody)
{
    // With a motor the wheels are moving parts, so the body begins at 80. Without one they are
    // merged into it, and its lowest point drops to about 0.
    EXPECT_NEAR(readCart(true).body.bounds().min.y, 80, 0.01);
    EXPECT_LT(readCart(false).body.bounds().min.y, 5);
}

TEST(Vehicles, BrokenSourcesAreRefusedWithTheirPlace)
{
    // These three files pack together; each fault below changes one of them. With d3 at 480, for
    // instance, the part that ends at x = -500 reaches past the coupler.
    const std::map<std::string, std::string> intact{
        {"vehicles/us/cart.toml", std::string(kCart)},
        {"wagons/us/cart.cfg", "d1 100\nd3 500\nfw_speed 50\nbw_speed 30\nd2 400\n"},
        {"train_subs.cfg", "[cart]\n@us;a cart;cart\n"}};
    const struct {
        std::string before, after, message;
    } faults[] = {
        {"d3 500", "d3 480", "cart.toml:1: this passes the rear coupler, reaching x = -500"},
        {"width = 200", "width = 200, pair = 60", "cart.toml:1: this is wider than 310"},
        {"[80, 120]", "[80, 451]", "cart.toml:1: this does not stay between"},
        {"{ red", "{ rot", "cart.toml:1: [colours] has no 'red'"},
        {"d1 100", "d1 100\nbiohazard 1", "cart.toml:4: 'flares' is missing"},
        {"fw_speed 50", "fw_sped 50", "cart.cfg:3: unknown key 'fw_sped'"},
        {"bw_speed 30", "bw_speed fast", "cart.cfg:4: 'bw_speed' is a number from 0 to 1000, not 'fast'"},
        {";cart", ";cart horse", "train_subs.cfg:2: there is no wagons/us/horse.cfg"},
    };
    for (const auto& [before, after, message] : faults) {
        const ScratchFolder folder;
        // The pair is a copy, so the replacement leaves the intact text as it was for the next
        // fault.
        for (auto [name, text] : intact) {
            if (const std::size_t at = text.find(before); at != text.npos)
                text.replace(at, before.size(), after);
            folder.addSource(name, text);
        }
        EXPECT_THAT(refusalOf([&] { packTrainSets(folder.sources(), folder.root()); }),
                    testing::HasSubstr(message));
    }
}

TEST(Vehicles, AWagonFileIsRefusedForEachNumberThatTheGameWouldPassOver)
{
    // Just inside and just outside each range, and numbers far beyond it.
    const struct {
        std::string line;
        bool taken;
    } cases[] = {
        {"fw_speed 1000", true}, {"fw_speed 1001", false}, {"fw_speed 100000", false},
        {"fw_speed 1e9", false}, {"bw_speed 5000", false}, {"fw_accel 0.05", true},
        {"fw_accel 0", false},   {"fw_accel 0.01", false}, {"fw_accel 0.04", false},
        {"fw_accel 1000", true}, {"fw_accel 1001", false}, {"fw_accel 1e6", false},
        {"bw_accel 0", false},   {"bw_accel 2000", false}, {"d1 0", true},
        {"d2 1", true},          {"d2 0", false},          {"d3 100001", false},
        {"d1 -1", false},        {"electric 1", true},     {"electric 0", true},
        {"electric 2", false},   {"electric 0.5", false},  {"biohazard 2", false},
        {"biohazard 01", false}, {"fw_accel nan", false},  {"fw_accel 3x", false},
    };
    for (const auto& [line, taken] : cases) {
        const ScratchFolder folder;
        // The tried line is always the sixth, after five that are valid. It may repeat a key given
        // above, as fw_speed 1000 does, and is still judged by its own number.
        folder.addSource("wagons/us/cart.cfg",
                         "d1 100\nd2 400\nd3 500\nfw_speed 50\nbw_speed 30\n" + line + "\n");
        const std::string refusal =
            refusalOf([&] { readWagonFile(folder.sources() / "wagons/us/cart.cfg"); });
        if (taken)
            EXPECT_EQ(refusal, "") << line;
        else
            EXPECT_THAT(refusal,
                        testing::HasSubstr("cart.cfg:6: '" + line.substr(0, line.find(' ')) + "' is "))
                << line;
    }
}

} // namespace
} // namespace ferrovane::packer
