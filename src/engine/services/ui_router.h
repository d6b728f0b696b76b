#pragma once

#include "host/ui.h"

#include <vector>

namespace ferrovane::engine {

class Node;
class Pointer;
class Scene;

/// Decides which UI elements get the player's input. None do while the pointer is not active.
class UiRouter {
public:
    UiRouter(Scene& scene, const Pointer& pointer) : scene_(scene), pointer_(pointer) {}

    /// To the element that holds the pointer, else to the one under it.
    void move();
    /// A mouse button goes to the top-level element under the pointer, any other key to each visible one.
    void press(Key key);
    /// To the element that holds the pointer, hidden or not, and to the other visible top-level elements.
    void release(Key key);
    void type(char16_t character);

    /// Every top-level element, hidden or not.
    void update();

private:
    /// An element and its ancestors, the top-level one last.
    using Lineage = std::vector<UiObject*>;

    static Lineage lineageOf(const Node* node);
    Lineage underPointer() const;
    Lineage holdingPointer() const;

    template <typename Visit>
    void forEachTopLevel(Visit visit);
    template <typename Visit>
    void forEachVisibleTopLevel(Visit visit);

    Scene& scene_;
    const Pointer& pointer_;
};

} // namespace ferrovane::engine
