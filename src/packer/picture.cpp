/*
 * Turns SVG text into pixels whose colours are not multiplied by alpha, cuts parts out of pictures
 * and encodes them as PNG. Rendering parses the document, checks its size, draws it on a Cairo
 * surface and copies that into a Picture, whose clear pixels then take a neighbour's colour.
 * Owning pointers hold the GLib and Cairo objects, so a throw on the way frees them. Faults in the
 * document leave as a PackError at the caller's origin.
 */
#include "packer/picture.h"

#include <fmt/core.h>
#include <librsvg/rsvg.h>
#include <stb_image_write.h>

#include <memory>

namespace ferrovane::packer {
namespace {

constexpr int kLongestSide = 4096;

template <class Object>
using Owned = std::unique_ptr<Object, decltype(&g_object_unref)>;
using Document = Owned<RsvgHandle>;
using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// Takes over the error, which may be null. The message is copied first, because freeing the error
// frees its text as well.
[[noreturn]] void refuse(const SourcePlace& origin, GError* error)
{
    const std::string reason = error ? error->message : "cannot be drawn";
    g_clear_error(&error);
    throw PackError(origin, reason);
}

Document parse(std::string_view svg, const SourcePlace& origin, std::string_view styleSheet)
{
    if (svg.empty())
        throw PackError(origin, "the picture is empty");
    GError* error = nullptr;
    // The base is the SVG file itself: librsvg resolves relative references against it, and so
    // finds the files beside it.
    const Owned<GFile> base(g_file_new_for_path(origin.file.c_str()), g_object_unref);
    // The stream reads the caller's bytes in place, so svg has to stay alive until the handle is
    // built.
    const Owned<GInputStream> stream(
        g_memory_input_stream_new_from_data(svg.data(), std::ssize(svg), nullptr), g_object_unref);
    Document document(
        rsvg_handle_new_from_stream_sync(stream.get(), base.get(), RSVG_HANDLE_FLAGS_NONE, nullptr, &error),
        g_object_unref);
    if (!document)
        refuse(origin, error);
    if (!styleSheet.empty() &&
        !rsvg_handle_set_stylesheet(document.get(), reinterpret_cast<const guint8*>(styleSheet.data()),
                                    styleSheet.size(), &error))
        refuse(origin, error);
    return document;
}

// Cairo keeps a pixel as the word 0xAARRGGBB, its colours multiplied by the alpha.
Colour32 fromCairo(std::uint32_t word)
{
    const std::uint32_t alpha = word >> 24;
    if (alpha == 0)
        return {};
    const auto channel = [=](int shift) {
        // Half the alpha is added to round to the nearest value: 64 under alpha 128 gives (16320 +
        // 64) / 128 = 128. A premultiplied colour is at most its alpha, so the result fits a byte.
        return static_cast<std::uint8_t>(((word >> shift & 0xFF) * 255 + alpha / 2) / alpha);
    };
    return {channel(16), channel(8), channel(0), static_cast<std::uint8_t>(alpha)};
}

// A texture filter mixes in the colour of clear pixels too. Left black, they would darken every edge.
void bleedIntoClearPixels(Picture& picture)
{
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.at(x, y).alpha != 0)
                continue;
            Colour32 strongest;
            for (int v = std::max(y - 1, 0); v <= std::min(y + 1, picture.height - 1); ++v)
                for (int u = std::max(x - 1, 0); u <= std::min(x + 1, picture.width - 1); ++u)
                    if (picture.at(u, v).alpha > strongest.alpha)
                        strongest = picture.at(u, v);
            // The alpha stays 0, so a pixel filled here is no source for a later one and colour
            // spreads by a single pixel.
            picture.at(x, y) = {strongest.red, strongest.green, strongest.blue, 0};
        }
    }
}

Picture toPicture(cairo_surface_t* surface)
{
    // Cairo requires a flush before its pixels are read directly.
    cairo_surface_flush(surface);
    Picture picture{cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
    picture.pixels.resize(picture.width * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        // Rows are found by the stride, since Cairo may pad them beyond four bytes a pixel.
        const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                                 y * cairo_image_surface_get_stride(surface));
        for (int x = 0; x < picture.width; ++x)
            picture.at(x, y) = fromCairo(row[x]);
    }
    bleedIntoClearPixels(picture);
    return picture;
}

} // namespace

Picture renderSvg(std::string_view svg, const SourcePlace& origin, std::string_view styleSheet)
{
    const Document document = parse(svg, origin, styleSheet);
    RsvgRectangle view{};
    // Checked before the surface is made: a side of 0.9 would truncate to no pixels at all.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(document.get(), &view.width, &view.height) ||
        !(std::min(view.width, view.height) >= 1 && std::max(view.width, view.height) <= kLongestSide))
        throw PackError(
            origin, fmt::format("the picture needs a width and a height of 1 to {} pixels", kLongestSide));

    const Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, truncateToInt(view.width),
                                                     truncateToInt(view.height)),
                          cairo_surface_destroy);
    const Context context(cairo_create(surface.get()), cairo_destroy);
    GError* error = nullptr;
    if (!rsvg_handle_render_document(document.get(), context.get(), &view, &error))
        refuse(origin, error);
    return toPicture(surface.get());
}

Picture Picture::cut(int left, int top, int right, int bottom) const
{
    Picture part{right - left, bottom - top};
    // The right and bottom edges are left out: cut(2, 1, 5, 3) gives 3 by 2 pixels, starting with
    // at(2, 1). Pushing row by row yields the order that at() expects.
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            part.pixels.push_back(at(x, y));
    return part;
}

std::string encodePng(const Picture& picture)
{
    const auto append = [](void* file, void* bytes, int size) {
        static_cast<std::string*>(file)->append(static_cast<const char*>(bytes), size);
    };
    std::string file;
    // The size of Colour32 doubles as the channel count, so it must stay four bytes: red, green,
    // blue, alpha. The final 0 means rows without padding.
    if (!stbi_write_png_to_func(append, &file, picture.width, picture.height, sizeof(Colour32),
                                picture.pixels.data(), 0))
        throw std::bad_alloc();
    return file;
}

} // namespace ferrovane::packer
