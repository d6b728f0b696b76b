#pragma once

#include "engine/services/pointer.h"

#include <memory>
#include <optional>

struct SDL_Cursor;

namespace ferrovane::engine {

class Textures;

/// Gives the system's pointer the game's pictures. It then moves smoothly however slow the frames are.
class SystemCursor {
public:
    explicit SystemCursor(Textures& textures);

    /// One whose picture cannot be read shows as the system's arrow.
    void show(const Cursor& cursor);

private:
    SDL_Cursor* make(const Cursor& cursor);

    Textures& textures_;
    std::optional<Cursor> shown_;
    std::unique_ptr<SDL_Cursor, void (*)(SDL_Cursor*)> made_;
};

} // namespace ferrovane::engine
