/*
 * Packs tiny SVG pictures written into a scratch folder and checks the PNG files that come out,
 * pixel by pixel. Each test adds its sources first, then calls packTextures, then reads the
 * results back through packedTexture or counts them. The last test feeds in faulty sources and
 * compares the refusal's message instead.
 */
#include "packer/picture.h"
#include "packer/scratch_folder.h"
#include "packer/textures.h"

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <stb_image.h>

#include <cstring>

namespace ferrovane::packer {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr Colour32 kRed{255, 0, 0, 255};
constexpr Colour32 kBlue{0, 0, 255, 255};

std::string svg(int width, int height, std::string_view shapes)
{
    return fmt::format("<svg xmlns='http://www.w3.org/2000/svg' width='{}' height='{}'>{}</svg>", width,
                       height, shapes);
}

Picture packedTexture(const ScratchFolder& folder, const std::string& name)
{
    const std::string file = folder.output() / "textures" / (name + ".png");
    Picture picture;
    // Asking for four channels makes stb_image add alpha where a file has none, so the bytes fit
    // Colour32 one to one. The buffer belongs to stb_image's allocator and must go back through
    // stbi_image_free.
    stbi_uc* bytes = stbi_load(file.c_str(), &picture.width, &picture.height, nullptr, STBI_rgb_alpha);
    if (!bytes)
        throw PackError({file}, "is no picture");
    picture.pixels.resize(picture.width * picture.height);
    std::memcpy(picture.pixels.data(), bytes, picture.pixels.size() * sizeof(Colour32));
    stbi_image_free(bytes);
    return picture;
}

TEST(Textures, KeepTheirColourWhereTheyFadeOut)
{
    const ScratchFolder folder;
    folder.addSource("textures/ptcl/_parts.svg",
                     svg(1, 1, "<rect id='dot' width='1' height='1' fill='red'/>"));
    folder.addSource(
        "textures/ptcl/spark.svg",
        svg(3, 1, "<use href='_parts.svg#dot'/><use href='_parts.svg#dot' x='1' opacity='0.2'/>"));
    packTextures(folder.sources(), folder.root());

    // An opacity of 0.2 gives an alpha of 0.2 * 255 = 51. The third pixel is covered by no shape
    // and still has to be red, or blending with it would darken the spark's rim.
    EXPECT_THAT(packedTexture(folder, "ptcl/spark").pixels,
                ElementsAre(kRed, Colour32{255, 0, 0, 51}, Colour32{255, 0, 0, 0}));
    // Only the spark: _parts.svg lends its shapes and yields no picture.
    EXPECT_EQ(listFiles(folder.output(), "").size(), 1u);
}

TEST(Textures, ASkinIsCutIntoNinePartsInEachState)
{
    const ScratchFolder folder;
    folder.addSource("textures/box.svg", svg(9, 12,
                                             "<rect class='edge' width='9' height='12' fill='red'/>"
                                             "<rect x='1' y='2' width='5' height='6' fill='white'/>"));
    // The frame lists left, top, right and bottom. Of 9 by 12 pixels it leaves a body of 9 - 1 - 3
    // = 5 by 12 - 2 - 4 = 6, exactly the white rectangle.
    folder.addSource("textures/variants.toml",
                     "styles.focused = '.edge { fill: blue }'\n"
                     "pictures.box = { frame = [1, 2, 3, 4], variants = { '' = [], _fcs = ['focused'] } }");
    packTextures(folder.sources(), folder.root());

    const std::tuple<std::string, int, int> parts[] = {{"cr_tl", 1, 2}, {"fr_t", 5, 2}, {"cr_tr", 3, 2},
                                                       {"fr_l", 1, 6},  {"bgr", 5, 6},  {"fr_r", 3, 6},
                                                       {"cr_bl", 1, 4}, {"fr_b", 5, 4}, {"cr_br", 3, 4}};
    for (const auto& [part, width, height] : parts) {
        SCOPED_TRACE(part);
        const Picture plain = packedTexture(folder, "box_" + part);
        EXPECT_EQ(std::pair(plain.width, plain.height), std::pair(width, height));
        EXPECT_THAT(plain.pixels, Each(part == "bgr" ? kWhite : kRed));
        // The variant's suffix follows the part's. Its style repaints only the edge class, so the
        // body stays white.
        EXPECT_THAT(packedTexture(folder, "box_" + part + "_fcs").pixels,
                    Each(part == "bgr" ? kWhite : kBlue));
    }
    // Nine parts in two states, and no uncut box beside them.
    EXPECT_EQ(listFiles(folder.output(), "").size(), 18u);
}

TEST(Textures, ABrokenSourceIsRefusedByName)
{
    // A valid recipe, so the cases that use it alone can fail only over their picture.
    const std::string plain = "box.variants = { '' = [] }";
    const std::tuple<std::string, std::string, std::string> faults[] = {
        {"<svg><rect></svg>", plain, "box.svg: "},
        {"", plain, "box.svg: the picture is empty"},
        {svg(100000, 8, ""), plain, "box.svg: the picture needs a width and a height"},
        {svg(8, 8, ""), "bax.variants = { '' = [] }", "variants.toml:3: there is no picture 'bax.svg'"},
        {svg(8, 8, ""), "box.variants = { '' = ['shiny'] }", "variants.toml:3: there is no style 'shiny'"},
        {svg(8, 8, ""), plain + "\nbox.frame = [4, 1, 4, 1]", "variants.toml:4: the frame leaves no body"},
    };
    for (const auto& [picture, recipe, message] : faults) {
        const ScratchFolder folder;
        folder.addSource("textures/box.svg", picture);
        folder.addSource("textures/variants.toml", "[styles]\n[pictures]\n" + recipe);
        EXPECT_THAT(refusalOf([&] { packTextures(folder.sources(), folder.root()); }), HasSubstr(message));
    }
}

} // namespace
} // namespace ferrovane::packer
