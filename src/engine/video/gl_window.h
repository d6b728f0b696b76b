#pragma once

#include <memory>

struct SDL_Window;

namespace ferrovane::engine {

/// SDL's video system, with one hidden window whose OpenGL 3.3 context is current. There is one at a time.
class GlWindow {
public:
    enum class Place { Desktop, Offscreen };

    /// Throws, with one line that says why, when there is no display or no such OpenGL.
    explicit GlWindow(Place place);

    SDL_Window* get() const { return window_.get(); }

private:
    struct VideoSystem {
        explicit VideoSystem(Place place);
        ~VideoSystem();
    };

    VideoSystem system_;
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> window_;
    std::unique_ptr<void, void (*)(void*)> context_;
};

} // namespace ferrovane::engine
