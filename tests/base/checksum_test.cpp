#include "base/crc32.h"
#include "base/data_file_header.h"

#include <boost/crc.hpp>
#include <gtest/gtest.h>

#include <random>

namespace ferrovane {
namespace {

using PosixCrc = boost::crc_optimal<32, 0x04C11DB7, 0, 0xFFFFFFFF, false, false>;

std::uint32_t referenceCrc(std::string_view bytes)
{
    PosixCrc crc;
    crc.process_bytes(bytes.data(), bytes.size());
    return crc.checksum();
}

TEST(Crc32, GivesThePublishedCheckValues)
{
    EXPECT_EQ(crc32String("123456789"), 0x765E7680u);
    EXPECT_EQ(crc32String(""), 0xFFFFFFFFu);
}

TEST(Crc32, AgreesWithBoostWholeAndInPieces)
{
    std::mt19937 random(1);
    std::string data;
    while (data.size() < 600) {
        data += static_cast<char>(random());
        const auto bytes = std::as_bytes(std::span(data));
        const std::size_t cut = random() % bytes.size();
        ASSERT_EQ(crc32Buffer(bytes), referenceCrc(data));
        ASSERT_EQ(crc32Buffer(bytes.subspan(cut), crc32Buffer(bytes.first(cut))), referenceCrc(data));
    }
}

TEST(DataFileHeader, BindsTheBaseNameAndAllThatFollows)
{
    const std::string file = signDataFile("wagons\\us/coach.cfg", "length 1200");

    EXPECT_EQ(file.substr(0, 8), "#QX4PKG:");
    EXPECT_EQ(std::stoul(file.substr(8, 8), nullptr, 16), referenceCrc("coach.cfg"));
    EXPECT_EQ(std::stoul(file.substr(16, 8), nullptr, 16), referenceCrc("\nlength 1200"));
    EXPECT_EQ(file.substr(24), "\nlength 1200");
}

} // namespace
} // namespace ferrovane
