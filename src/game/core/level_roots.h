#pragma once

#include "host/scene.h"

namespace ferrovane {

/// The special nodes of the level that was loaded last. They stay until the next load replaces them.
struct LevelRoots {
    /// "tr:loko_root", detached from the world: the models of wagons and icons.
    ObjectHandle lokoRoot;
    /// "COLLISION ROOT": the camera collides with what lies below it.
    ObjectHandle collisionRoot;
    /// The mask on "NO CLICK ROOT", which keeps the camera's limit out of a pick.
    Mask* noClickMask = nullptr;

    static LevelRoots& instance()
    {
        static LevelRoots roots;
        return roots;
    }
};

} // namespace ferrovane
