#pragma once

#include "game/core/nodes.h"
#include "game/core/registrations.h"
#include "game/ui/skin.h"

#include <memory>
#include <span>
#include <utility>

namespace ferrovane {

class UiButton;
class UiElement;
class UiLabel;

/// With nothing set, a window is an invisible container.
struct WindowStyle {
    bool frame = false;
    bool titleBar = false;
    bool body = false;
    /// Needs the title bar.
    bool closeButton = false;
};

// The engine owns every widget: it lasts until its own or an ancestor's destroyElement. A null parent
// makes it a top-level element, and the empty preset is "default". A new widget takes the focus.

/// While a modal window is in front, its siblings cannot take the focus.
UiElement& createWindow(std::u16string_view title, UiRect rect, UiElement* parent, WindowStyle style = {},
                        std::string_view preset = {}, bool modal = false);

/// The base of every widget, and itself the window. Its tree is in element.cpp, its focus and input in
/// focus.cpp, its look as a window in window.cpp.
class UiElement : public UiObject {
public:
    static constexpr ClassId kClassId = ClassId::UiElement;

    UiElement();
    ~UiElement() override;

    /// Deletes this element and all below it.
    void destroyElement() override;
    UiElement* parentElement() const { return parent_; }
    /// In the order of their creation.
    std::span<UiElement* const> childElements() const { return childElements_; }
    /// In stacking order, the front one first.
    std::span<UiElement* const> children() const { return children_; }
    SceneNode& node() const { return *node_; }
    /// The source of the events that this element posts.
    ObjectHandle handle() const { return node_->attachedObject(); }
    /// For those who may outlive the element: it expires when the element goes.
    std::weak_ptr<UiElement> watch() const { return lifeline_; }

    Vec3 getPosition() const override;
    /// The element is drawn at the nearest whole pixel.
    void setPosition(Vec3 position) override;
    /// Keeps the element's depth.
    void moveTo(Vec2 position);
    Vec2 getSize() const override { return size_; }
    void setSize(Vec2 size) override;
    /// From the parent's space to the UI's.
    Vec2 toAbsolutePosition(Vec2 point) const;
    /// From the UI's space to the element's own.
    Vec2 toLocalPosition(Vec2 point) const;

    /// Stretches a picture behind the children, for good. An image would not do: it lies in front of
    /// controls.
    void addBackdrop(UiRect rect, std::string_view texture);

    /// Showing takes the focus, and hiding drops it.
    void setVisible(bool on) override;
    bool isVisible() const override;
    /// Passes down to all below.
    void setEnabled(bool on) override;
    bool isEnabled() const override { return enabled_; }

    /// Brings a window to the front. False when disabled, behind a modal sibling or a window being dragged.
    bool setFocus(bool audible) override;
    /// False while the window is being dragged.
    bool blur() override;
    bool isFocused() const override { return focused_; }
    bool isModal() const override { return modal_; }
    bool hasModal() const override;
    float subtreeCount() const override;

    // The engine's calls, guarded. Each widget's own part is in the handling below.
    void onChar(char16_t character) final;
    void onKeyDown(Key key) final;
    void onKeyUp(Key key) final;
    void onMouseMove(Vec3 pointer) final;
    void onEvent(const HostEvent& event) override;
    void update() final;

    bool isControl() const override { return false; }
    bool isDisplay() const override { return false; }
    bool isWindow() const override { return true; }

protected:
    virtual void handleChar(char16_t character);
    virtual void handleKeyDown(Key key);
    virtual void handleKeyUp(Key key);
    virtual void handleMouseMove(Vec3 pointer);
    virtual void handleUpdate();

    /// A widget is made in three steps: this, its own settings, then assemble.
    template <typename Widget>
    static Widget& buildElementNodes()
    {
        const auto [node, widget] = createDetachedNode<Widget>(ObjectLayer::Ui);
        widget.buildNodes(node);
        return widget;
    }
    void assemble(std::u16string_view title, UiRect rect, UiElement* parent, std::string_view preset);

    /// Builds the widget's quads and inner elements for its size, replacing those of an earlier layout.
    virtual void layout();
    /// Where the widget's meshes have their origin, as seen from its position.
    virtual Vec2 meshOrigin() const { return {}; }

    /// Destroys an inner element, when there is one, and forgets it.
    template <typename Widget>
    static void destroyChildElement(Widget*& child)
    {
        if (child)
            std::exchange(child, nullptr)->destroyElement();
    }

    void post(HostEventType type, int param = 0) const;
    /// Drops the focus without a word to anybody.
    void clearFocus() { focused_ = false; }

    const std::u16string& title() const { return title_; }
    const UiPreset& preset() const { return *preset_; }
    UiRect ownRect() const { return {0, 0, size_.x, size_.y}; }
    void setHeight(float height) { size_.y = height; }
    /// Holds the widget's own meshes.
    SceneNode& dataNode() const { return *dataNode_; }
    /// Turns the widget with all below it.
    SceneNode& rotNode() const { return *rotNode_; }

private:
    friend UiElement& createWindow(std::u16string_view, UiRect, UiElement*, WindowStyle, std::string_view,
                                   bool);

    void buildNodes(SceneNode& node);
    void attachToParent(UiElement* parent);
    /// The parent's children, or the top-level elements.
    std::vector<UiElement*>& siblings() const;
    void setTranslation(Vec3 translation);
    void setDepth(float z);

    bool takePlaceInStack();
    void restack();
    void focusOwners();
    UiElement* firstFocusedChild() const;
    void startTitleDrag();
    void endTitleDrag();

    UiRect titleRect() const;
    void drawTitleBar();
    void drawBody();

    ListenerRegistration registration_;
    std::shared_ptr<UiElement> lifeline_;

    SceneNode* node_ = nullptr;
    Mask* mask_ = nullptr;
    Transform* placement_ = nullptr;
    SceneNode* rotNode_ = nullptr;
    SceneNode* childrenNode_ = nullptr;
    SceneNode* dataNode_ = nullptr;

    UiElement* parent_ = nullptr;
    std::vector<UiElement*> childElements_;
    std::vector<UiElement*> children_;

    std::u16string title_;
    const UiPreset* preset_ = nullptr;
    Vec2 position_;
    Vec2 size_;
    bool focused_ = false;
    bool enabled_ = true;

    // Only a window uses the rest.
    WindowStyle windowStyle_;
    UiSkin windowSkin_;
    UiLabel* titleLabel_ = nullptr;
    UiButton* closeButton_ = nullptr;
    bool modal_ = false;
    bool dragging_ = false;
    Vec3 lastPointer_; ///< in the UI's space, at the last move that came here
    Vec3 lastMove_;    ///< the same point in the element's own
};

/// Shows something and takes no input.
class UiDisplayElement : public UiElement {
public:
    bool blur() override { return true; }
    bool isFocused() const override { return false; }
    void handleChar(char16_t) override {}
    void handleKeyDown(Key) override {}
    void handleKeyUp(Key) override {}
    void handleMouseMove(Vec3 pointer) override;
    bool isDisplay() const override { return true; }
    bool isWindow() const override { return false; }
};

/// Takes the focus, and hands it to its siblings on the tab and arrow keys.
class UiControl : public UiElement {
public:
    void handleKeyUp(Key key) override;
    bool isControl() const override { return true; }
    bool isWindow() const override { return false; }

private:
    void focusNeighbour(int offset);
};

/// The elements without a parent, the front one first.
std::vector<UiElement*>& topLevelElements();

/// Whether an event's source is this element. False for null.
inline bool isSameUiElement(ObjectHandle source, const UiElement* element)
{
    return element && source == element->handle();
}

inline bool isClickOn(const HostEvent& event, const UiElement* element)
{
    return event.type == HostEventType::Click && isSameUiElement(event.source, element);
}

/// The element whose tree the node belongs to, or null.
UiElement* elementOfNode(const SceneNode* node);

/// Whether the pointer is over the element or one below it, even where something else covers it.
bool hitTestUiElement(const UiElement& element);

} // namespace ferrovane
