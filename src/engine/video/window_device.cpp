/*
 * Joins an SDL window with the renderer, the input and the cursor as the engine's video device. It
 * registers itself with the display when built and withdraws when destroyed. For each frame the
 * picture is drawn to a canvas, copied to the middle of the window between black bars, and swapped
 * in.
 */
#include "engine/video/window_device.h"

#include "engine/services/engine.h"
#include "engine/video/gl_window.h"
#include "engine/video/renderer.h"
#include "engine/video/system_cursor.h"
#include "engine/video/window_input.h"

#include <SDL.h>

namespace ferrovane::engine {
namespace {

class WindowDevice final : public VideoDevice {
public:
    explicit WindowDevice(Engine& engine)
        : engine_(engine), settings_(engine.console()), renderer_(engine, settings_),
          input_(engine, window_.get()), cursor_(engine.textures())
    {
        // Done last, when every member is ready for calls from the display.
        engine_.display().setDevice(this);
    }

    // This runs before the members are destroyed, so the display lets go of the device while it is
    // still whole.
    ~WindowDevice() override { engine_.display().setDevice(nullptr); }

    DisplayState desktopSize() const override
    {
        SDL_DisplayMode desktop;
        // The display index is negative on failure, which SDL rejects in turn, so both failures
        // end in the fallback.
        if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window_.get()), &desktop) != 0)
            return kDesktopWithoutScreen;
        return {desktop.w, desktop.h};
    }

    unsigned capabilities() const override
    {
        return gl::isSoftware() ? HostGraphics::kBasicCapability : kAllCapabilities;
    }

    void setMode(const WindowMode& mode) override
    {
        SDL_Window* window = window_.get();
        SDL_SetWindowTitle(window, mode.title.c_str());
        // A window that is full screen or maximised may not take a new size, so it is first made
        // an ordinary one.
        if (!mode.fullScreen) {
            SDL_SetWindowFullscreen(window, 0);
            SDL_RestoreWindow(window);
        }
        // An unknown display gives -1, which becomes the first display.
        const int centred = SDL_WINDOWPOS_CENTERED_DISPLAY(std::max(SDL_GetWindowDisplayIndex(window), 0));
        SDL_SetWindowSize(window, mode.width, mode.height);
        SDL_SetWindowPosition(window, centred, centred);
        // Last, because the window fills the display it has just been placed on. The desktop's
        // resolution stays; the mode then only sets the picture's shape.
        if (mode.fullScreen)
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_ShowWindow(window);
    }

    void setVsync(bool on) override { SDL_GL_SetSwapInterval(on ? 1 : 0); }

    DisplayState pictureSize() const override
    {
        const SDL_Rect picture = pictureArea(window_.get(), engine_.display().mode());
        return {picture.w, picture.h};
    }

    void pollInput() override { input_.poll(); }
    void warpPointer(Vec2 position) override { input_.warpPointer(position); }

    void render() override
    {
        // Ahead of the early return, so the pointer stays up to date even when nothing is drawn.
        cursor_.show(input_.isDragging() ? Cursor{} : engine_.pointer().cursor());
        if (SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED))
            return;

        const SDL_Rect picture = pictureArea(window_.get(), engine_.display().mode());
        const gl::Canvas& canvas = renderer_.draw({picture.w, picture.h}, input_.isDragging());
        int windowHeight = 0;
        SDL_GetWindowSize(window_.get(), nullptr, &windowHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // OpenGL counts rows from the bottom, SDL from the top. In a window 1001 high, a picture
        // 900 high at y = 50 starts at row 51.
        canvas.copyTo(0, picture.x, windowHeight - picture.y - picture.h);
        SDL_GL_SwapWindow(window_.get());
    }

    std::optional<std::string> screenshot(const std::string& path) override
    {
        return writePng(renderer_.capture(pictureSize()), path);
    }

private:
    Engine& engine_;
    // Members are built in the order of their declaration, so the window must stand before the
    // renderer and before the input, which takes its handle. It is also destroyed after them.
    GlWindow window_{GlWindow::Place::Desktop};
    PictureSettings settings_;
    Renderer renderer_;
    WindowInput input_;
    SystemCursor cursor_;
};

} // namespace

std::unique_ptr<VideoDevice> makeWindowDevice(Engine& engine)
{
    return std::make_unique<WindowDevice>(engine);
}

} // namespace ferrovane::engine
