/*
 * Carries pointer moves, keys and characters to elements of the UI's node tree. Pointer input
 * works on a lineage, found by a ray through the scene or from the capturing element, which runs
 * from the innermost element to the top-level one. A move goes to the first in it that is not a
 * display, and a mouse press to the last. Handlers may change the tree or the pointer's state, so
 * both are asked again instead of being remembered between calls.
 */
#include "engine/services/ui_router.h"

#include "engine/scene/mesh.h"
#include "engine/scene/queries.h"
#include "engine/scene/scene.h"
#include "engine/services/pointer.h"

#include <algorithm>

namespace ferrovane::engine {
namespace {

/// In front of all that the UI draws.
constexpr float kRayStartDepth = -10;

// The class family is checked before the cast, since a node may carry something other than an
// element; the answer is then null.
UiObject* elementAt(const Node& node)
{
    const bool isElement = familyOf(node.attachedObject().classId()) == ClassFamily::UiObject;
    return isElement ? static_cast<UiObject*>(node.object()) : nullptr;
}

// The first subset alone decides, and a mesh without a material there counts as no text.
bool isText(const PickHit& hit)
{
    const MaterialObject* material =
        static_cast<Node*>(hit.node)->carried<MeshObject>()->subset(0)->material();
    return material && material->effect() == Effect::Text;
}

} // namespace

// Nodes that carry no element are passed over, and a null node gives an empty lineage.
UiRouter::Lineage UiRouter::lineageOf(const Node* node)
{
    Lineage lineage;
    for (; node; node = node->parent())
        if (UiObject* element = elementAt(*node))
            lineage.push_back(element);
    return lineage;
}

// Letters do not count: whether a click arrives must not depend on its falling between two of them.
UiRouter::Lineage UiRouter::underPointer() const
{
    const Vec3 origin = pointer_.transformPoint(pointer_.mousePosition() + Vec3{0, 0, kRayStartDepth});
    const std::vector<PickHit> hits = pickAll(scene_.uiRoot(), {.origin = asPoint(origin)});
    const auto quad = std::ranges::find_if_not(hits, isText);
    return lineageOf(quad != hits.end() ? static_cast<Node*>(quad->node) : nullptr);
}

UiRouter::Lineage UiRouter::holdingPointer() const
{
    const Registry& registry = scene_.registry();
    return lineageOf(
        registry.find<Node>(registry.ownerNode(registry.lookupHandle(pointer_.capturingElement()))));
}

// By index: an element may add or remove another, or itself.
template <typename Visit>
void UiRouter::forEachTopLevel(Visit visit)
{
    // The child count is read anew each round, so the loop still ends in time when a visit
    // shortens the list.
    const Node& root = scene_.uiRoot();
    for (int i = 0; i < root.childCount(); ++i)
        if (UiObject* element = elementAt(*root.child(i)))
            visit(*element);
}

template <typename Visit>
void UiRouter::forEachVisibleTopLevel(Visit visit)
{
    forEachTopLevel([&](UiObject& element) {
        // Asked before each element, because the handler of an earlier one may have hidden this
        // one or made the pointer inactive.
        if (pointer_.isActive() && element.isVisible())
            visit(element);
    });
}

void UiRouter::move()
{
    if (!pointer_.isActive())
        return;
    const Lineage lineage = pointer_.capturingElement() ? holdingPointer() : underPointer();
    const auto receiver = std::ranges::find_if_not(lineage, &UiObject::isDisplay);
    if (receiver == lineage.end())
        return;

    // Positions are taken off from the receiver up to the top-level element. With the pointer at
    // (100, 50), a top-level element at (60, 20) and the receiver at (10, 5) within it, the
    // receiver is told (30, 25).
    Vec3 local = pointer_.mousePosition();
    for (auto element = receiver; element != lineage.end(); ++element)
        local -= (*element)->getPosition();
    (*receiver)->onMouseMove({local.x, local.y, 0});
}

void UiRouter::press(Key key)
{
    if (!isMouseButton(key)) {
        forEachVisibleTopLevel([key](UiObject& element) { element.onKeyDown(key); });
        return;
    }

    move(); // a new menu may have slid under a resting pointer
    // The move above may have run a handler, so the lineage is found afresh and the pointer's
    // activity is checked again. A press goes by what lies under the pointer, even while another
    // element holds it.
    if (const Lineage lineage = underPointer(); pointer_.isActive() && !lineage.empty())
        lineage.back()->onKeyDown(key);
}

void UiRouter::release(Key key)
{
    // The holder's own top-level element would pass the release down to it a second time.
    const Lineage holder = holdingPointer();
    // Taken before the holder hears of the release, and afterwards only compared as an address. A
    // holder that is itself top-level is both front and back, and so is served just once.
    const UiObject* served = holder.empty() ? nullptr : holder.back();
    if (served)
        holder.front()->onKeyUp(key);
    forEachVisibleTopLevel([key, served](UiObject& element) {
        if (&element != served)
            element.onKeyUp(key);
    });
}

void UiRouter::type(char16_t character)
{
    forEachVisibleTopLevel([character](UiObject& element) { element.onChar(character); });
}

void UiRouter::update()
{
    forEachTopLevel([](UiObject& element) { element.update(); });
}

} // namespace ferrovane::engine
