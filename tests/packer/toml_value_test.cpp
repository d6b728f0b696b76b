/*
 * Reads values out of small TOML texts and checks both sides of the reader: what it gives for good
 * input, and the message with which it refuses bad input. The refusals run from a table of faults,
 * each put into the same small file, parsed and read by its own function. Parsing happens inside
 * the guarded call, so faults of syntax and faults of type are caught alike.
 */
#include "packer/scratch_folder.h"
#include "packer/toml_value.h"

#include <gmock/gmock.h>

#include <functional>

namespace ferrovane::packer {
namespace {

using testing::StartsWith;

TEST(TomlValue, ReadsWhatWasWrittenAndOutlivesItsTable)
{
    // The parsed root is a temporary that is gone after this statement, so each check below reads
    // a value whose table no longer has an owner here.
    const TomlValue signal = TomlValue::parse("[signal]\nzone = [1, 2.5, -3]\ntint = '#102030'\nkind = 'arm'",
                                              "yard.toml")["signal"];

    EXPECT_EQ(signal["zone"].vec3(), (Vec3{1, 2.5f, -3}));
    // Six digits give no alpha, which is then 0xFF.
    EXPECT_EQ(signal["tint"].colour(), (Colour32{0x10, 0x20, 0x30, 0xFF}));
    // The answer is the index in the list: 'arm' is second, so 1.
    EXPECT_EQ(signal["kind"].choice({"light", "arm"}), 1u);
    EXPECT_EQ(signal.numberOr("height", 4), 4);
    EXPECT_EQ(signal.members().front().key(), "zone"); // as written, not by the alphabet
}

TEST(TomlValue, RefusesAFaultWithFileLineAndReason)
{
    using Table = const TomlValue&;
    const struct {
        std::string line;
        std::function<void(Table)> read;
        std::string message;
    } faults[] = {
        {"a = 'long'", [](Table t) { t["a"].number(); }, "yard.toml:3: 'a' must be a number"},
        {"a = nan", [](Table t) { t["a"].number(); }, "yard.toml:3: 'a' must be a number"},
        {"a = 1e300", [](Table t) { t["a"].number(); },
         "yard.toml:3: 'a' must be from -3.4028235e+38 to 3.4"},
        {"a = -inf", [](Table t) { t.numberOr("a", 10, 8, 20); }, "yard.toml:3: 'a' must be from 8 to 20"},
        {"a = 9223372036854775807", [](Table t) { t.numberOr("a", 10, 8, 20); },
         "yard.toml:3: 'a' must be from 8 to 20"},
        {"a = 7.5", [](Table t) { t.numberOr("a", 10, 8); }, "yard.toml:3: 'a' must be at least 8"},
        {"a = 4294967297", [](Table t) { t["a"].integer(); }, "yard.toml:3: 'a' must be at most"},
        {"a = [1, 2]", [](Table t) { t["a"].vec3(); }, "yard.toml:3: 'a' must be an array of 3"},
        {"a = [1,\n'x']", [](Table t) { t["a"].vec2(); }, "yard.toml:4: 'a' must be a number"},
        {"a = '#12345g'", [](Table t) { t["a"].colour(); }, "yard.toml:3: 'a' must be a colour"},
        {"a = 'up'",
         [](Table t) {
             t["a"].choice({"in", "out"});
         },
         "yard.toml:3: 'a' must be one of: in, out"},
        {"a = 1", [](Table t) { t["a"]["b"]; }, "yard.toml:3: 'a' must be a table"},
        {"a = 1", [](Table t) { t["b"]; }, "yard.toml:2: 'b' is missing"},
        {"lenght = 1", [](Table t) { t.allowKeys({"length"}); }, "yard.toml:3: unknown key 'lenght'"},
        {"a = = 1", [](Table) {}, "yard.toml:3: "},
        {"['x/y.wav']\na = 1\n['x/y.wav'] # again", [](Table) {},
         "yard.toml:5: the table ['x/y.wav'] already stands at line 3: a table is written once"},
        {"[[\"m.ogg\".voices]]\n[\"m.ogg\"]\n[\"m.ogg\"]", [](Table) {},
         "yard.toml:5: the table [\"m.ogg\"] already stands at line 4"},
        {"[a.b]\n[a]\nb = 1", [](Table) {}, "yard.toml:5: 'b' is already given above in its table"},
        {"\"q r\" = 1\n \"q r\" = 2", [](Table) {},
         "yard.toml:4: '\"q r\"' is already given above in its table"},
    };
    for (const auto& fault : faults) {
        const auto read = [&] {
            fault.read(TomlValue::parse("\n[track]\n" + fault.line, "yard.toml")["track"]);
        };
        // Only the start is compared, so an expected message may stop before details such as the
        // list of known keys.
        EXPECT_THAT(refusalOf(read), StartsWith(fault.message));
    }
}

} // namespace
} // namespace ferrovane::packer
