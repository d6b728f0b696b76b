// Which element has the focus, which lies on top of which, and how input finds its way down the tree.

#include "game/core/pick.h"
#include "game/ui/element.h"

#include <algorithm>

namespace ferrovane {
namespace {

/// Nothing in the UI is nearer than this.
constexpr float kNearestDepth = 10;
/// How far in front of the pointer a hit test's ray starts.
constexpr float kRayLead = 10;

bool isWithin(const UiElement* element, const UiElement& ancestor)
{
    while (element && element != &ancestor)
        element = element->parentElement();
    return element != nullptr;
}

} // namespace

bool UiElement::setFocus(bool audible)
{
    if (!enabled_)
        return false;
    if (focused_)
        return true;

    const UiElement* front = siblings().front();
    if (parent_ && front != this && front->hasModal())
        return false;
    if (!takePlaceInStack())
        return false;

    focused_ = true;
    restack();
    if (!children_.empty())
        children_.front()->setFocus(audible);
    windowSkin_.setPartsSuffix(kFocusedSuffix);
    post(HostEventType::Focus);
    return true;
}

// A window goes to the front, a display element in front of its like, and a control to the back.
bool UiElement::takePlaceInStack()
{
    std::vector<UiElement*>& stack = siblings();
    if (isWindow() && stack.front() != this && !stack.front()->blur())
        return false;

    std::erase(stack, this);
    if (isControl()) {
        stack.push_back(this);
    } else if (isDisplay()) {
        stack.insert(std::ranges::find_if(stack, &UiElement::isDisplay), this);
    } else {
        // The control that had the focus lies at the back.
        if (!stack.empty())
            stack.back()->blur();
        stack.insert(stack.begin(), this);
    }
    return true;
}

// Each element gets a range of depths as long as its subtree, with its children in front of it.
void UiElement::restack()
{
    float z = kNearestDepth;
    for (UiElement* element : topLevelElements()) {
        z += element->subtreeCount();
        element->setDepth(z);
    }
    if (!parent_)
        return;

    z = -1;
    std::vector<UiElement*> backwards = siblings();
    std::ranges::reverse(backwards);
    for (UiElement* sibling : backwards) {
        if (sibling != this && !isWindow() && !sibling->isWindow() && sibling->isFocused())
            sibling->blur();
        sibling->setDepth(z);
        z -= sibling->subtreeCount();
    }
}

bool UiElement::blur()
{
    if (dragging_)
        return false;
    if (!children_.empty())
        children_.front()->blur();
    windowSkin_.setPartsSuffix(kPlainSuffix);
    focused_ = false;
    post(HostEventType::Blur);
    return true;
}

bool UiElement::hasModal() const
{
    return modal_ || (!children_.empty() && children_.front()->hasModal());
}

float UiElement::subtreeCount() const
{
    float count = 1;
    for (const UiElement* child : childElements_)
        count += child->subtreeCount();
    return count;
}

UiElement* UiElement::firstFocusedChild() const
{
    const auto child = std::ranges::find_if(children_, &UiElement::isFocused);
    return child != children_.end() ? *child : nullptr;
}

void UiElement::onChar(char16_t character)
{
    guarded([&] { handleChar(character); });
}

void UiElement::onKeyDown(Key key)
{
    guarded([&] { handleKeyDown(key); });
}

void UiElement::onKeyUp(Key key)
{
    guarded([&] { handleKeyUp(key); });
}

void UiElement::onMouseMove(Vec3 pointer)
{
    guarded([&] { handleMouseMove(pointer); });
}

void UiElement::handleChar(char16_t character)
{
    if (UiElement* child = firstFocusedChild())
        child->handleChar(character);
}

void UiElement::handleKeyDown(Key key)
{
    for (UiElement* child : children_)
        if (child->isFocused())
            child->handleKeyDown(key);
    if (key == Key::MouseLeft)
        startTitleDrag();
}

void UiElement::handleKeyUp(Key key)
{
    if (UiElement* child = firstFocusedChild())
        child->handleKeyUp(key);
    if (key == Key::MouseLeft)
        endTitleDrag();
}

void UiElement::handleMouseMove(Vec3 pointer)
{
    focusOwners();
    if (!isFocused())
        setFocus(true);

    const Vec3 mouse = hostEngine().pointer().mousePosition();
    if (dragging_)
        moveTo({position_.x + mouse.x - lastPointer_.x, position_.y + mouse.y - lastPointer_.y});
    lastPointer_ = mouse;
    lastMove_ = pointer;
}

// Up to the nearest window: a press on a scrollbar's thumb has to pass through both of its owners.
void UiElement::focusOwners()
{
    if (!parent_)
        return;
    if (parent_->isControl())
        parent_->focusOwners();
    if (!parent_->isFocused())
        parent_->setFocus(true);
}

void UiDisplayElement::handleMouseMove(Vec3 pointer)
{
    if (UiElement* parent = parentElement())
        parent->onMouseMove(pointer);
}

void UiControl::handleKeyUp(Key key)
{
    UiElement::handleKeyUp(key);
    if (!isFocused() || !parentElement())
        return;
    if (key == Key::Tab || key == Key::Down || key == Key::Right)
        focusNeighbour(1);
    else if (key == Key::Up || key == Key::Left)
        focusNeighbour(-1);
}

void UiControl::focusNeighbour(int offset)
{
    std::vector<UiElement*> controls;
    std::ranges::copy_if(parentElement()->childElements(), std::back_inserter(controls),
                         &UiElement::isControl);
    const auto own = std::ranges::find(controls, this) - controls.begin();
    const auto count = std::ssize(controls);
    controls[static_cast<std::size_t>((own + offset + count) % count)]->setFocus(true);
}

bool hitTestUiElement(const UiElement& element)
{
    const PointerControl& pointer = hostEngine().pointer();
    const Vec3 origin = pointer.transformPoint(pointer.mousePosition() - Vec3{0, 0, kRayLead});
    const Pick pick(hostEngine().pickRay({.origin = asPoint(origin)}, handleOf(&pointer.uiRoot())));
    return std::ranges::any_of(
        pick.hits(), [&](const PickHit& hit) { return isWithin(elementOfNode(hit.node), element); });
}

} // namespace ferrovane
