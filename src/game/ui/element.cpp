#include "game/ui/element.h"

namespace ferrovane {
namespace {

constexpr std::string_view kElementNodeName = "UI_ELEMENT";

SceneNode& createGroupNode(SceneNode& parent, std::string_view name)
{
    auto& node = createObject<SceneNode>(ObjectLayer::Ui);
    node.setName(name);
    parent.addChild(node);
    return node;
}

/// To the nearest whole pixel, halves away from zero.
float snap(float units, float pixelsPerUnit)
{
    return std::round(units * pixelsPerUnit) / pixelsPerUnit;
}

} // namespace

std::vector<UiElement*>& topLevelElements()
{
    static std::vector<UiElement*> elements;
    return elements;
}

UiElement* elementOfNode(const SceneNode* node)
{
    while (node && node->name() != kElementNodeName)
        node = node->parent();
    return node ? static_cast<UiElement*>(resolveHandle(node->attachedObject())) : nullptr;
}

UiElement::UiElement() : registration_(*this, {.widgets = true}), lifeline_(this, [](UiElement*) {}) {}

// The host destroys a subtree's elements in an order of its own, and their nodes may be gone by now.
UiElement::~UiElement()
{
    for (UiElement* child : childElements_)
        child->parent_ = nullptr;
    std::erase(siblings(), this);
    if (parent_)
        std::erase(parent_->childElements_, this);
}

void UiElement::destroyElement()
{
    endTitleDrag();
    deleteNode(*node_);
}

void UiElement::buildNodes(SceneNode& node)
{
    const auto mask = createMaskNode(&node, ObjectLayer::Ui);
    const auto placement = createTransformChildNode(&mask.node, ObjectLayer::Ui);
    const auto rotation = createTransformChildNode(&placement.node, ObjectLayer::Ui);
    node.setName(kElementNodeName);
    mask.node.setName("QX4_UI_MASK");
    placement.node.setName("QX4_UI_TRANSFORM_TRANS");
    rotation.node.setName("QX4_UI_TRANSFORM_ROT");

    node_ = &node;
    mask_ = &mask.object;
    placement_ = &placement.object;
    rotNode_ = &rotation.node;
    childrenNode_ = &createGroupNode(rotation.node, "QX4_UI_CHILDREN");
    dataNode_ = &createGroupNode(rotation.node, "QX4_UI_DATA");
}

void UiElement::assemble(std::u16string_view title, UiRect rect, UiElement* parent, std::string_view preset)
{
    title_ = title;
    preset_ = &UiPresetStore::instance().getUiPreset(preset);
    size_ = {rect.width, rect.height};
    attachToParent(parent);
    layout();
    setPosition({rect.x, rect.y, 0});
    setFocus(false);
}

void UiElement::attachToParent(UiElement* parent)
{
    parent_ = parent;
    siblings().push_back(this);
    if (parent)
        parent->childElements_.push_back(this);
    node_->setParent(parent ? parent->childrenNode_ : &hostEngine().pointer().uiRoot());
}

std::vector<UiElement*>& UiElement::siblings() const
{
    return parent_ ? parent_->children_ : topLevelElements();
}

Vec3 UiElement::getPosition() const
{
    return {position_.x, position_.y, placement_->matrix().translation().z};
}

void UiElement::setPosition(Vec3 position)
{
    position_ = {position.x, position.y};
    const Vec2 origin = meshOrigin();
    const Vec2 scale = pixelScale();
    setTranslation({snap(position.x + origin.x, scale.x), -snap(position.y + origin.y, scale.y), position.z});
}

void UiElement::moveTo(Vec2 position)
{
    setPosition({position.x, position.y, getPosition().z});
}

void UiElement::setDepth(float z)
{
    const Vec3 translation = placement_->matrix().translation();
    if (translation.z != z)
        setTranslation({translation.x, translation.y, z});
}

void UiElement::setTranslation(Vec3 translation)
{
    placement_->setMatrix(makeTranslation(translation));
}

void UiElement::setSize(Vec2 size)
{
    size_ = size;
    layout();
}

Vec2 UiElement::toAbsolutePosition(Vec2 point) const
{
    for (const UiElement* owner = parent_; owner; owner = owner->parent_)
        point = {point.x + owner->position_.x, point.y + owner->position_.y};
    return point;
}

Vec2 UiElement::toLocalPosition(Vec2 point) const
{
    const Vec2 corner = toAbsolutePosition(position_);
    return {point.x - corner.x, point.y - corner.y};
}

void UiElement::setVisible(bool on)
{
    mask_->setBits(on ? Mask::kShown : Mask::kHidden);
    if (on)
        setFocus(true);
    else
        blur();
}

bool UiElement::isVisible() const
{
    return mask_->bits() == Mask::kShown;
}

void UiElement::setEnabled(bool on)
{
    windowSkin_.showEnabled(on, preset().window.disableColour);
    for (UiElement* child : childElements_)
        child->setEnabled(on);
    if (!on)
        blur();
    enabled_ = on;
}

void UiElement::update()
{
    guarded([this] { handleUpdate(); });
}

void UiElement::handleUpdate()
{
    for (UiElement* child : childElements_)
        child->handleUpdate();
}

void UiElement::post(HostEventType type, int param) const
{
    hostEngine().postEvent({.source = handle(), .type = type, .param = param});
}

} // namespace ferrovane
