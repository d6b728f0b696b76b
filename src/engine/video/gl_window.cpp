/*
 * Starts SDL's video system, then opens a small hidden window and creates an OpenGL 3.3 core
 * context in it. The members are built as system, window, context and destroyed the other way
 * round, so SDL_Quit() runs last. A failure at any of the three steps ends in refuse(), which
 * throws.
 */
#include "engine/video/gl_window.h"

#include "engine/video/driver_start_up.h"

#include <SDL.h>
#include <fmt/core.h>

#include <stdexcept>

namespace ferrovane::engine {
namespace {

constexpr int kFirstSide = 64;

// SDL_GetError() holds the latest error, so call this before any other SDL function.
[[noreturn]] void refuse(GlWindow::Place place, std::string_view lack)
{
    const bool wantsWindow = place == GlWindow::Place::Desktop;
    throw std::runtime_error(fmt::format("there is no {} ({}){}", lack, SDL_GetError(),
                                         wantsWindow ? "; --headless runs without a window" : ""));
}

/// Left to itself SDL would fall back on a driver that shows nothing. SDL_VIDEODRIVER overrides this.
const char* desktopDrivers()
{
    return SDL_getenv("WAYLAND_DISPLAY") ? "x11,wayland" : "x11";
}

} // namespace

GlWindow::VideoSystem::VideoSystem(Place place)
{
    [[maybe_unused]] const DriverStartUp startUp;
    // SDL reads its hints in SDL_Init(), so they must be set before it.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The override priority beats the environment variable; the plain hint below yields to it.
    if (place == Place::Offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        SDL_SetHint(SDL_HINT_VIDEODRIVER, desktopDrivers());
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        refuse(place, "display");
}

GlWindow::VideoSystem::~VideoSystem()
{
    SDL_Quit();
}

GlWindow::GlWindow(Place place)
    : system_(place), window_(nullptr, SDL_DestroyWindow), context_(nullptr, SDL_GL_DeleteContext)
{
    [[maybe_unused]] const DriverStartUp startUp;
    // Attributes affect only windows and contexts created after they are set.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0); // the window only gets a copy of the finished picture
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
        SDL_GL_SetAttribute(channel, 5);

    window_.reset(SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kFirstSide, kFirstSide,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE));
    // Without a window the context stays null, so one test catches both failures.
    if (window_)
        context_.reset(SDL_GL_CreateContext(window_.get()));
    if (!context_)
        refuse(place, "OpenGL 3.3");
}

} // namespace ferrovane::engine
