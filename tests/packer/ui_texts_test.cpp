/*
 * Packs small string folders and compares the packed files byte by byte, then checks that a bad
 * line is refused with its file, line and reason.
 */
#include "packer/scratch_folder.h"
#include "packer/ui_texts.h"

#include <gmock/gmock.h>

namespace ferrovane::packer {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;

TEST(UiTexts, MergeIntoOneUtf16FileForEachLanguage)
{
    const ScratchFolder folder;
    // The byte order mark, the note, the empty line and the carriage returns all vanish, but the
    // space after the euro sign is part of the value and stays.
    folder.addSource("strings/en/menu.txt", "\xEF\xBB\xBF# note\r\n\r\nB=\u20AC \r\n");
    // The first equals sign ends the key, so the value is "=".
    folder.addSource("strings/en/levels.txt", "A==");
    folder.addSource("strings/de/menu.txt", "B=x\n");
    packStrings(folder.sources(), folder.root());

    // The s suffix keeps the zero bytes, at which a plain literal would end.
    EXPECT_EQ(folder.packed("ui_strings_en.dat"), "\xFF\xFE"
                                                  "A\0=\0=\0\n\0"
                                                  "B\0=\0\xAC\x20 \0\n\0"s);
    EXPECT_EQ(folder.packed("ui_strings_de.dat"), "\xFF\xFE"
                                                  "B\0=\0x\0\n\0"s);
}

TEST(UiTexts, RefuseALineThatTheGameWouldMisread)
{
    const std::pair<std::string, std::string> faults[] = {
        {"IDR_OK=Again", "'IDR_OK' already stands at"},
        {"IDR_YES", "expected key=value"},
        {"IDR_YES =Yes", "expected key=value"},
        {"IDR_YES=S\xED", "the text is not UTF-8"},
        {"IDR_YES=" + std::string(4096, 'y'), "the line is longer"},
    };
    for (const auto& [line, reason] : faults) {
        const ScratchFolder folder;
        folder.addSource("strings/en/a.txt", "IDR_OK=OK\n");
        folder.addSource("strings/en/b.txt", "\n" + line);
        EXPECT_THAT(refusalOf([&] { packStrings(folder.sources(), folder.root()); }),
                    HasSubstr("b.txt:2: " + reason));
    }
}

} // namespace
} // namespace ferrovane::packer
