/*
 * Turns the SVG pictures below sources/textures into the game's textures. The pictures that
 * variants.toml lists go first, rendered once per variant and written whole or cut into nine
 * parts; packTextures then draws those left over, so the set of finished files must be complete
 * before that pass. Skies are painted level by level from one shared picture, and the Skies object
 * remembers between calls which texture holds which variant. Mistakes in the list go through
 * TomlValue::fail, which throws with the line concerned.
 */
#include "packer/textures.h"

#include "packer/picture.h"
#include "packer/source_files.h"
#include "packer/toml_value.h"

#include <fmt/core.h>

#include <array>
#include <set>

namespace ferrovane::packer {
namespace {

namespace fs = std::filesystem;

/// Cuts a skin into the four corners, the four edges and the body, named as the widgets ask for them.
void writeNineParts(const Picture& skin, const TomlValue& recipe, const std::string& suffix,
                    const DataRoot& root)
{
    const TomlValue frame = recipe["frame"];
    const std::vector<TomlValue> widths = frame.items(4);
    // The frame gives the widths of the left, top, right and bottom edges, each at least 1. A
    // picture 64 wide with 10 at the left and 12 at the right is cut at columns 0, 10, 52 and 64.
    const std::array columns{0, widths[0].integer(1), skin.width - widths[2].integer(1), skin.width};
    const std::array rows{0, widths[1].integer(1), skin.height - widths[3].integer(1), skin.height};
    // At least one pixel must remain between the inner cuts. This also catches an edge wider than
    // the picture, whose cut would be negative.
    if (columns[1] >= columns[2] || rows[1] >= rows[2])
        frame.fail(fmt::format("the frame leaves no body in a picture of {} x {}", skin.width, skin.height));

    const std::string parts[3][3] = {{"_cr_tl", "_fr_t", "_cr_tr"},
                                     {"_fr_l", recipe.textOr("body", "_bgr"), "_fr_r"},
                                     {"_cr_bl", "_fr_b", "_cr_br"}};
    // The part's name goes between the key and the variant's suffix: "button" with the variant
    // "_on" gives "button_cr_tl_on" for the first corner.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            root.writeTexture(recipe.key() + parts[y][x] + suffix,
                              skin.cut(columns[x], rows[y], columns[x + 1], rows[y + 1]));
}

// Joins the texts of the styles that the variant's array names, in the order of the array, one
// after another on lines of their own.
std::string styleSheetOf(const TomlValue& variant, const TomlValue& styles)
{
    std::string sheet;
    for (const TomlValue& name : variant.items()) {
        const std::optional<TomlValue> style = styles.find(name.text());
        if (!style)
            name.fail(fmt::format("there is no style '{}'", name.text()));
        sheet += style->text() + '\n';
    }
    return sheet;
}

void writeVariants(const fs::path& file, const TomlValue& recipe, const TomlValue& styles,
                   const DataRoot& root)
{
    recipe.allowKeys({"variants", "frame", "body"});
    if (!fs::exists(file))
        recipe.fail(fmt::format("there is no picture '{}.svg'", recipe.key()));

    const std::string svg = readText(file);
    for (const TomlValue& variant : recipe["variants"].members()) {
        const Picture picture = renderSvg(svg, {file}, styleSheetOf(variant, styles));
        if (recipe.find("frame"))
            writeNineParts(picture, recipe, variant.key(), root);
        else
            root.writeTexture(recipe.key() + variant.key(), picture);
    }
}

constexpr std::string_view kSkyPicture = "skybox.svg";

/// The name that the game gives the sky of the level.
std::string skyTextureOf(const std::string& level)
{
    const std::string package = level + ".pkg";
    std::string digits = level == "intro" ? "02" : "01";
    // "level012" gives "12", its characters 6 and 7, while "level100" lacks the prefix and keeps
    // "01".
    if (package.starts_with("level0"))
        digits = package.substr(6, 2);
    return "skybox" + digits + "_cubic";
}

/// Answers the files that it has drawn.
std::set<fs::path> writeAllVariants(const fs::path& folder, const DataRoot& root)
{
    std::set<fs::path> drawn;
    const fs::path listFile = folder / "variants.toml";
    // With no list the set stays empty, and packTextures draws the pictures as plain textures.
    if (!fs::exists(listFile))
        return drawn;

    const TomlValue list = TomlValue::load(listFile);
    list.allowKeys({"styles", "pictures", "skies"});
    if (list.find("skies"))
        drawn.insert(folder / kSkyPicture); // each level draws its own
    for (const TomlValue& recipe : list["pictures"].members()) {
        const fs::path file = folder / (recipe.key() + ".svg");
        // The styles are looked up inside the loop, so their table may be absent only while no
        // picture is listed.
        writeVariants(file, recipe, list["styles"], root);
        // Paths in the set compare by their spelling, so this one must start from the same folder
        // that packTextures gives to listFiles.
        drawn.insert(file);
    }
    return drawn;
}

} // namespace

void packTextures(const fs::path& sources, const DataRoot& root)
{
    const fs::path folder = sources / "textures";
    const std::set<fs::path> drawn = writeAllVariants(folder, root);
    for (const fs::path& file : listFiles(folder, ".svg"))
        if (!drawn.contains(file) && !file.filename().string().starts_with('_'))
            root.writeTexture(nameBelow(folder, file), renderSvg(readText(file), {file}));
}

Skies::Skies(const fs::path& sources) : picture_(sources / "textures" / kSkyPicture)
{
    const fs::path listFile = sources / "textures" / "variants.toml";
    if (fs::exists(listFile))
        list_ = TomlValue::load(listFile);
}

void Skies::paint(const std::string& level, const TomlValue& layout, const DataRoot& root)
{
    const std::optional<TomlValue> choice = layout.find("sky");
    const std::string variant = choice ? choice->text() : std::string(kDefault);
    // Blames the line of `sky`, or the layout itself where the default applies. It does not
    // return, because fail throws; the code below relies on that when it dereferences styles.
    const auto refuse = [&](std::string_view reason) { choice.value_or(layout).fail(reason); };
    const std::optional<TomlValue> skies = list_ ? list_->find("skies") : std::nullopt;
    const std::optional<TomlValue> styles = skies ? skies->find(variant) : std::nullopt;
    if (!styles) {
        std::string known;
        for (const TomlValue& listed : skies ? skies->members() : std::vector<TomlValue>{})
            known += (known.empty() ? "" : ", ") + listed.key();
        refuse(fmt::format("there is no sky '{}' in textures/variants.toml; there are: {}", variant,
                           known.empty() ? "none" : known));
    }

    const std::string texture = skyTextureOf(level);
    // The first level to need a texture claims it. "intro" and "level002" both map to
    // skybox02_cubic, so the second of them either agrees and writes nothing or is refused.
    const auto [painted, isNew] = painted_.try_emplace(texture, Painted{variant, level});
    if (!isNew) {
        if (painted->second.variant != variant)
            refuse(fmt::format("the game shows '{}' the sky of '{}', which is '{}': give both the same sky",
                               level, painted->second.level, painted->second.variant));
        return;
    }
    // Rendered once per variant and kept, since levels with different textures may choose the same
    // sky.
    auto drawn = drawn_.find(variant);
    if (drawn == drawn_.end()) {
        if (!fs::exists(picture_))
            refuse(fmt::format("there is no picture textures/{}", kSkyPicture));
        drawn = drawn_
                    .emplace(variant, renderSvg(readText(picture_), {picture_},
                                                styleSheetOf(*styles, (*list_)["styles"])))
                    .first;
    }
    root.writeTexture(texture, drawn->second);
}

} // namespace ferrovane::packer
