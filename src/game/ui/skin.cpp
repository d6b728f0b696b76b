/*
 * Keeps one piece for each part drawn so far and reuses its quad on a redraw. A piece remembers
 * its texture name without a suffix, and setPartsSuffix derives the shown texture from it. Parts
 * have to be drawn first, because changes of state reach only the pieces that exist.
 */
#include "game/ui/skin.h"

#include <algorithm>

namespace ferrovane {

void UiSkin::drawFrame(SceneNode& parent, UiRect rect, const UiFrame& frame)
{
    const UiRect inner = frame.inside(rect, true);
    const float right = inner.x + inner.width;
    const float bottom = inner.y + inner.height;
    // The order is that of frame.textures and of the part numbers 0 to 7: four edges, then four
    // corners. Body starts at kPartCount, so the cast below never meets it.
    const std::array<UiRect, UiFrame::kPartCount> places{{
        {rect.x, inner.y, frame.left, inner.height},
        {right, inner.y, frame.right, inner.height},
        {inner.x, rect.y, inner.width, frame.top},
        {inner.x, bottom, inner.width, frame.bottom},
        {rect.x, rect.y, frame.left, frame.top},
        {right, rect.y, frame.right, frame.top},
        {rect.x, bottom, frame.left, frame.bottom},
        {right, bottom, frame.right, frame.bottom},
    }};
    for (std::size_t part = 0; part < places.size(); ++part)
        drawPart(static_cast<Part>(part), parent, places[part], frame.textures[part]);
}

UiQuad& UiSkin::drawPart(Part part, SceneNode& parent, UiRect rect, std::string_view texture, Fill fill,
                         float z)
{
    Piece* piece = find(part);
    if (!piece)
        piece = &pieces_.emplace_back(Piece{part});

    const bool tiled = fill == Fill::Tiled;
    piece->texture = texture;
    piece->quad.setUiMaterial(texture, tiled ? TextureWrap::Repeat : TextureWrap::Clamp);
    piece->quad.buildUiQuad(parent, rect, tiled ? texture : std::string_view(), z);
    // This reference lasts only until a new part is added, since pieces_ may then move its
    // elements.
    return piece->quad;
}

void UiSkin::hidePart(Part part)
{
    if (Piece* piece = find(part))
        piece->quad.setShown(false);
}

void UiSkin::rename(std::string_view texture)
{
    for (Piece& piece : pieces_)
        piece.texture = texture;
}

void UiSkin::setPartsSuffix(std::string_view suffix)
{
    // Starting from the stored name keeps suffixes from piling up: "box" given "_fcs" and then
    // "_dwn" shows "box_dwn".
    for (Piece& piece : pieces_)
        piece.quad.setTexture(std::string(piece.texture).append(suffix));
}

void UiSkin::showEnabled(bool on, Colour32 disableColour)
{
    for (Piece& piece : pieces_)
        piece.quad.colour().setColour(on ? kWhite : disableColour);
}

UiSkin::Piece* UiSkin::find(Part part)
{
    const auto piece = std::ranges::find(pieces_, part, &Piece::part);
    return piece != pieces_.end() ? &*piece : nullptr;
}

} // namespace ferrovane
