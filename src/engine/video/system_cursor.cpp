/*
 * Shows the game's cursor as an SDL colour cursor and rebuilds it only when the wanted one differs
 * from the last. A new picture is loaded, premultiplied, resampled by averaging and handed to SDL.
 * The cursor before it is kept until its successor is set, as SDL may still be using it.
 */
#include "engine/video/system_cursor.h"

#include "engine/video/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace ferrovane::engine {
namespace {

constexpr float kLongestSide = 256;

/// The mean of the source's pixels that pixel (x, y) of a picture of that size covers.
Colour32 meanAt(const Image& source, TextureSize size, int x, int y)
{
    const int left = x * source.width / size.width;
    const int top = y * source.height / size.height;
    // At least one pixel is covered even when the picture grows: from 32 to 64 wide, x = 0 gives 0
    // to 0, widened to 0 to 1. From 64 to 32, x = 1 covers columns 2 and 3.
    const int right = std::max((x + 1) * source.width / size.width, left + 1);
    const int bottom = std::max((y + 1) * source.height / size.height, top + 1);

    Vec4 sum;
    for (int row = top; row < bottom; ++row)
        for (int column = left; column < right; ++column) {
            const Colour32 pixel = source.pixels[row * source.width + column];
            sum = {sum.x + pixel.red, sum.y + pixel.green, sum.z + pixel.blue, sum.w + pixel.alpha};
        }
    // Dividing by 255 too brings the mean into 0 to 1: four white pixels sum to 1020 a channel,
    // and 1020 / (255 * 4) is 1.
    const auto full = static_cast<float>(255 * (right - left) * (bottom - top));
    return Colour32::fromFloats(sum.x / full, sum.y / full, sum.z / full, sum.w / full);
}

} // namespace

SystemCursor::SystemCursor(Textures& textures) : textures_(textures), made_(nullptr, SDL_FreeCursor) {}

void SystemCursor::show(const Cursor& cursor)
{
    // The first call always passes, as an empty optional equals no cursor. A picture that failed
    // to load is not tried again until another cursor has been shown.
    if (shown_ == cursor)
        return;
    shown_ = cursor;
    SDL_ShowCursor(cursor.visible ? SDL_ENABLE : SDL_DISABLE);
    if (!cursor.visible)
        return;
    SDL_Cursor* made = make(cursor);
    SDL_SetCursor(made ? made : SDL_GetDefaultCursor());
    // Last, because freeing the cursor in use would make SDL fall back to its default one first.
    made_.reset(made);
}

SDL_Cursor* SystemCursor::make(const Cursor& cursor)
{
    std::optional<Image> picture = cursor.picture.empty() ? std::nullopt : textures_.load(cursor.picture);
    if (!picture)
        return nullptr;
    // It must come before the averaging, so that the colour of clear pixels adds nothing to the
    // mean.
    premultiply(*picture); // as X11 takes it

    // Each side is clamped by itself, so 300 by 100 becomes 256 by 100. The lower bound of 1 keeps
    // meanAt from dividing by zero.
    const TextureSize size{truncateToInt(clampFloat(cursor.size.x, 1, kLongestSide)),
                           truncateToInt(clampFloat(cursor.size.y, 1, kLongestSide))};
    std::vector<Colour32> pixels;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            pixels.push_back(meanAt(*picture, size, x, y));

    // The surface borrows the vector's memory and does not copy it, so the pixels must outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size.width, size.height, 32,
                                                              size.width * static_cast<int>(sizeof(Colour32)),
                                                              SDL_PIXELFORMAT_RGBA32);
    // SDL returns null when the hot spot lies outside the surface; show then sets the default
    // cursor.
    SDL_Cursor* made =
        SDL_CreateColorCursor(surface, truncateToInt(cursor.hotSpot().x), truncateToInt(cursor.hotSpot().y));
    SDL_FreeSurface(surface);
    return made;
}

} // namespace ferrovane::engine
