/*
 * Composes a picture in canvas_: first the world, then the UI layers and the cursor over it. When
 * the driver is not a software one, the world goes into multisampled_ first and is copied across.
 * capture() reads the result back from OpenGL, and writePng() stores such an image in a file.
 */
#include "engine/video/renderer.h"

#include "engine/services/engine.h"

#include <fmt/core.h>
#include <stb_image_write.h>

#include <fstream>

namespace ferrovane::engine {
namespace {

constexpr int kSamples = 4;

} // namespace

Renderer::Renderer(Engine& engine, const PictureSettings& settings)
    : engine_(engine), textures_(engine.textures(), engine.resourceNames()), world_(settings, textures_),
      ui_(textures_)
{
    // The source counts in full because its alpha is already multiplied in: half-transparent red,
    // (0.5, 0, 0, 0.5), over white gives (1, 0.5, 0.5).
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

const gl::Canvas& Renderer::draw(DisplayState size, bool withCursor)
{
    world_.sweep();
    textures_.sweep();
    if (!canvas_ || canvas_->size() != size)
        resize(size);
    drawWorld();
    drawUi(withCursor);
    return *canvas_;
}

Image Renderer::capture(DisplayState size)
{
    draw(size);
    Image image{size.width, size.height,
                std::vector<Colour32>(static_cast<std::size_t>(size.width) * size.height)};
    // Relies on drawUi() having left canvas_ bound.
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());

    // OpenGL's rows run upwards.
    const auto row = [&image](int y) { return image.pixels.begin() + std::ptrdiff_t{y} * image.width; };
    // Stops at half the height: of 5 rows it swaps 0 with 4 and 1 with 3, and row 2 stays.
    for (int y = 0; y < size.height / 2; ++y)
        std::swap_ranges(row(y), row(y + 1), row(size.height - 1 - y));
    // Blending leaves arbitrary alpha behind, which would make the saved picture see-through.
    for (Colour32& pixel : image.pixels)
        pixel.alpha = 255;
    return image;
}

void Renderer::resize(DisplayState size)
{
    // No samples here, because glReadPixels() cannot read a multisampled framebuffer.
    canvas_.emplace(size, 0);
    if (!gl::isSoftware())
        multisampled_.emplace(size, kSamples);
}

void Renderer::drawWorld()
{
    Node* root = engine_.scene().shownRoot(DisplayLayer::World);
    const std::optional<View> view = engine_.scene().view(DisplayLayer::World, engine_.display().aspect());
    // With nothing to show, the canvas is still cleared, or the last world would remain behind the
    // UI.
    if (!root || !view) {
        canvas_->bind();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    world_.draw(*root, *view, engine_.timer().now(), multisampled_ ? *multisampled_ : *canvas_);
    if (multisampled_)
        multisampled_->copyTo(canvas_->framebuffer());
}

void Renderer::drawUi(bool withCursor)
{
    const DisplayState size = canvas_->size();
    ui_.begin(size);
    for (const DisplayLayer layer : {DisplayLayer::Ui, DisplayLayer::Overlay})
        if (Node* root = engine_.scene().shownRoot(layer))
            ui_.addLayer(*root, engine_.timer().now());

    if (const Cursor& cursor = engine_.pointer().cursor(); withCursor && cursor.visible) {
        const Vec3 pointer = engine_.pointer().mousePosition();
        const Vec2 hotSpot = cursor.hotSpot();
        // Scales from UI units to whole pixels: a pointer at half of kUiSize.x, on a canvas 1920
        // wide with a hot spot at 4, puts the corner at 956.
        const Vec2 corner{std::round(pointer.x / kUiSize.x * static_cast<float>(size.width) - hotSpot.x),
                          std::round(pointer.y / kUiSize.y * static_cast<float>(size.height) - hotSpot.y)};
        ui_.addPicture(engine_.resourceNames().idOf(cursor.picture), corner, cursor.size);
    }
    canvas_->bind();
    ui_.draw();
}

std::optional<std::string> writePng(const Image& image, const std::string& path)
{
    std::ofstream file(path, std::ios::binary);
    const auto write = [](void* stream, void* bytes, int count) {
        static_cast<std::ofstream*>(stream)->write(static_cast<const char*>(bytes), count);
    };
    // The flush comes before the verdict, so that a full disk is reported too.
    if (file &&
        stbi_write_png_to_func(write, &file, image.width, image.height, sizeof(Colour32), image.pixels.data(),
                               0) &&
        file.flush())
        return std::nullopt;
    return fmt::format("cannot write the picture '{}'", path);
}

} // namespace ferrovane::engine
