/*
 * Turns texts into meshes of textured quads, with the glyphs of all texts in one shared atlas.
 * Building a text records its description and fills its mesh. If there is no atlas yet or a glyph
 * finds no room, a new atlas is started and the recorded texts that still exist are filled again,
 * since their texture coordinates belong to the old picture. Layout is in UI units, rasterising in
 * display pixels, and the quads are converted back to UI units. The same records tell which texts
 * are on the screen.
 */
#include "engine/services/text/typesetter.h"

#include "base/text.h"
#include "engine/scene/mesh.h"
#include "engine/scene/scene.h"
#include "engine/services/log.h"
#include "engine/services/pointer.h"
#include "engine/services/text/layout.h"

#include <algorithm>
#include <utility>

namespace ferrovane::engine {
namespace {

constexpr int kFirstAtlasSide = 512;
constexpr int kLargestAtlasSide = 4096;
/// In pixels. A text with higher lines is not drawn.
constexpr float kHighestLine = 1024;
/// Letters on lines of fewer pixels would be spaced unevenly on whole pixels, so each is rasterised at
/// several places within one.
constexpr float kFinelySpacedLine = 48;
constexpr float kPlacesInPixel = 4;

// A glyph takes four vertices; a text with more glyphs than this loses its end.
constexpr std::size_t kMostGlyphs = GeometryBuffer::kMaxVertices / 4;

bool isWithinPicture(const BoundingBox& box)
{
    // The UI's origin is the middle of the picture, so each edge is half a side away. A box that
    // merely touches an edge is outside.
    return !box.isEmpty() && box.max.x > -kUiSize.x / 2 && box.min.x < kUiSize.x / 2 &&
           box.max.y > -kUiSize.y / 2 && box.min.y < kUiSize.y / 2;
}

std::string onOneLine(std::u16string text)
{
    // Dropping the carriage returns first makes one blank of a two-character line end: "a\r\nb"
    // becomes "a b".
    std::erase(text, u'\r');
    std::ranges::replace(text, u'\n', u' ');
    return encodeUtf8(text);
}

} // namespace

Typesetter::Typesetter(Scene& scene, const HostDisplay& display, Textures& textures, Log& log)
    : scene_(scene), display_(display), textures_(textures), log_(log)
{
}

float Typesetter::pixelScaleX() const
{
    return static_cast<float>(display_.state().width) / kUiSize.x;
}

float Typesetter::pixelScaleY() const
{
    return static_cast<float>(display_.state().height) / kUiSize.y;
}

const Font* Typesetter::fontOf(const TextDesc& desc)
{
    const Font* font = fonts_.find(desc.font);
    // One flag serves all names, so only the first font found missing is logged.
    if (!font && !std::exchange(reportedNoFont_, true))
        log_.write("missing font '" + desc.font + "'");
    return font;
}

float Typesetter::caretX(const TextDesc& desc, int index)
{
    const Font* font = fontOf(desc);
    // An index of 0 or less stands for the end of the text.
    const std::size_t count = index > 0 ? index : desc.text.size();
    return font ? textWidth(std::u16string_view(desc.text).substr(0, count), *font, desc.fontSize) : 0;
}

Vec2 Typesetter::measure(const TextDesc& desc)
{
    const Font* font = fontOf(desc);
    return font ? layOutText(desc, *font).size : Vec2{};
}

void Typesetter::buildText(const TextDesc& desc, Mesh& mesh, Material* material)
{
    Registry& registry = scene_.registry();
    const ObjectHandle handle = registry.lookupHandle(&mesh);
    MeshSubset* subset = mesh.subsetCount() > 0 ? mesh.subset(0) : mesh.makeSubsets();
    if (!subset->geometry())
        subset->setGeometry(registry.create<Geometry>(handle.layer()));
    if (material) {
        material->param(MaterialSlot::Font).setTexture(kGlyphTexture, TextureKind::Font, TextureWrap::Clamp);
        subset->setMaterial(material);
    }

    // Sweeping only once the records have more than doubled keeps its cost small per text: after a
    // sweep that left 100, the next comes when there are 201.
    if (texts_.size() > 2 * textsAfterSweep_)
        forgetDeletedTexts();
    // The text is recorded before it is filled, so that a fresh atlas takes it in as well.
    // Building the same mesh again replaces its record.
    texts_[registry.creationNumber(handle)] = {handle, desc};
    if (!atlas_ || !fill(static_cast<MeshObject&>(mesh), desc))
        startAtlasAfresh();
}

// Glyphs that no text needs any more drop out. The atlas grows only while those that are needed take more
// than half of it.
void Typesetter::startAtlasAfresh()
{
    // This has to come first, as the loop below uses each recorded mesh without asking whether it
    // still exists.
    forgetDeletedTexts();
    // The first round keeps the present size, since dropping unused glyphs may free enough. After
    // the largest size the loop ends in any case, and glyphs that found no room stay undrawn.
    for (int side = atlas_ ? atlas_->side() : kFirstAtlasSide; side <= kLargestAtlasSide; side *= 2) {
        atlas_.emplace(textures_.make(kGlyphTexture), side);
        // `&=` does not short-circuit, so the remaining texts are filled even after one did not
        // fit. Otherwise their meshes would still point into the wiped picture.
        bool allFit = true;
        for (const auto& [number, text] : texts_)
            allFit &= fill(*scene_.registry().find<MeshObject>(text.mesh), text.desc);
        if (allFit && !atlas_->isHalfFull())
            return;
    }
}

void Typesetter::forgetDeletedTexts()
{
    // A handle whose creation number has changed no longer names the mesh that was recorded.
    std::erase_if(texts_, [this](const auto& entry) {
        return scene_.registry().creationNumber(entry.second.mesh) != entry.first;
    });
    textsAfterSweep_ = texts_.size();
}

bool Typesetter::fill(MeshObject& mesh, const TextDesc& desc)
{
    Vertices vertices;
    bool allFit = true;
    const Font* font = fontOf(desc);
    // A text that is not drawn still has its geometry emptied below, and it counts as fitting, so
    // it never makes the atlas grow. A size of 600 at 2 pixels a unit is 1200 pixels, too high.
    if (font && desc.fontSize > 0 && desc.fontSize * std::max(pixelScaleX(), pixelScaleY()) <= kHighestLine) {
        std::vector<PlacedGlyph> glyphs = layOutText(desc, *font).glyphs;
        glyphs.resize(std::min(glyphs.size(), kMostGlyphs));
        for (const PlacedGlyph& placed : glyphs)
            allFit &= addGlyph(vertices, *font, desc.fontSize, placed);
    }
    if (const Subset* subset = mesh.subset(0); subset && subset->geometry()) {
        subset->geometry()->assign(std::move(vertices));
        subset->geometry()->setFlag(false);
    }
    return allFit;
}

bool Typesetter::addGlyph(Vertices& vertices, const Font& font, float fontSize, const PlacedGlyph& placed)
{
    const Vec2 scale{pixelScaleX(), pixelScaleY()};
    const Vec2 line{fontSize * scale.x, fontSize * scale.y};
    // On a line of 20 pixels, a pen at 10.3 goes to 10.25 and the glyph is rasterised with a shift
    // of 0.25. So a glyph has at most four cells at one such size, and on higher lines one.
    const float places = line.x < kFinelySpacedLine ? kPlacesInPixel : 1;
    const Vec3 pen{std::round(placed.pen.x * scale.x * places) / places, std::round(placed.pen.y * scale.y)};
    // No atlas could place such a glyph, so it counts as fitting and does not start a new one.
    if (!isFinite(pen))
        return true;
    const GlyphCell* cell = atlas_->find({&font, placed.glyph, line.x, line.y, pen.x - std::floor(pen.x)});
    if (!cell)
        return false;

    // A text's origin lies whole pixels from the picture's centre, which on an odd side is half a pixel off.
    const DisplayState& picture = display_.state();
    const float left = std::floor(pen.x) + static_cast<float>(cell->left) - (picture.width % 2 ? 0 : 0.5f);
    const float top = pen.y + static_cast<float>(cell->top) + (picture.height % 2 ? 0 : 0.5f);
    const float texel = 1 / static_cast<float>(atlas_->side());

    // The corners follow below as top left, bottom left, bottom right and top right, so the two
    // triangles share the diagonal from 0 to 2. The indices build on the number of positions so
    // far, so they must be added first.
    for (const int corner : {0, 2, 1, 0, 3, 2})
        vertices.indices.push_back(static_cast<std::uint16_t>(vertices.positions.size() + corner));
    for (const auto& [x, y] :
         {std::pair{0, 0}, {0, cell->height}, {cell->width, cell->height}, {cell->width, 0}}) {
        // Dividing by the scale makes a cell 12 texels wide cover 12 pixels of the picture.
        vertices.positions.push_back(
            asPoint({(left + static_cast<float>(x)) / scale.x, (top - static_cast<float>(y)) / scale.y, 0}));
        vertices.texCoords.push_back(
            {static_cast<float>(cell->x + x) * texel, static_cast<float>(cell->y + y) * texel});
    }
    return true;
}

std::vector<Typesetter::ShownText> Typesetter::textsOnScreen()
{
    std::vector<ShownText> found;
    Node* root = scene_.shownRoot(DisplayLayer::Ui);
    if (!root)
        return found;
    root->forEachShown([&](const Node& node) {
        // A node whose object was not built as a text has no record and is passed over.
        const auto text = texts_.find(scene_.registry().creationNumber(node.attachedObject()));
        if (text == texts_.end())
            return;
        const BoundingBox box = transformBox(node.worldMatrix(), node.carried<MeshObject>()->boundingBox());
        // The result counts from the top left with y pointing down: in a UI of 1000 by 800, a
        // centre at (100, 50) becomes (600, 350).
        const Vec2 middle{kUiSize.x / 2 + box.centre().x, kUiSize.y / 2 - box.centre().y};
        if (isWithinPicture(box))
            found.push_back({onOneLine(text->second.desc.text), middle});
    });
    return found;
}

} // namespace ferrovane::engine
