#pragma once

#include "base/colour.h"
#include "host/events.h"
#include "host/module.h"

#include <cfloat>
#include <string>
#include <string_view>

namespace ferrovane {

class Material;
class Mesh;

/// A UI element as the host drives it. Positions and sizes are in UI units, y downwards.
class UiObject : public ModuleObject, public EventListener {
public:
    virtual void setEnabled(bool on) = 0;
    virtual void setVisible(bool on) = 0;
    /// Of the top left corner within the parent; z is the depth, the smallest in front.
    virtual Vec3 getPosition() const = 0;
    virtual void setPosition(Vec3 position) = 0;
    virtual void setSize(Vec2 size) = 0;
    virtual bool setFocus(bool audible) = 0;
    virtual bool blur() = 0;
    virtual bool isFocused() const = 0;
    virtual void onChar(char16_t character) = 0;
    virtual void onKeyDown(Key key) = 0;
    virtual void onKeyUp(Key key) = 0;
    /// The pointer, in the element's own coordinates.
    virtual void onMouseMove(Vec3 pointer) = 0;
    /// Once a frame, for the top-level elements; they pass it down.
    virtual void update() = 0;
    virtual void destroyElement() = 0;
    virtual Vec2 getSize() const = 0;
    // Exactly one of these three is true.
    virtual bool isControl() const = 0;
    virtual bool isDisplay() const = 0;
    virtual bool isWindow() const = 0;
    void onEvent(const HostEvent& event) override = 0;
    virtual bool isModal() const = 0;
    virtual bool hasModal() const = 0;
    virtual bool isVisible() const = 0;
    virtual bool isEnabled() const = 0;
    virtual float subtreeCount() const = 0;
};

/// Which point of a cursor's picture is the pointer.
enum class CursorAnchor : int { TopLeft = 0, Centre = 4 };

class PointerControl {
public:
    /// The size is in pixels; `first` is true only in the first call.
    virtual void setCursor(std::string_view picture, float width, float height, CursorAnchor anchor,
                           bool first) = 0;
    /// Causes no move event.
    virtual void setMousePosition(Vec3 position) = 0;
    /// In UI units from the top left.
    virtual Vec3 mousePosition() const = 0;
    /// Whether input reaches the UI elements.
    virtual void setActive(bool active) = 0;
    virtual void setCursorVisible(bool visible) = 0;
    /// From UI units to the space below uiRoot, whose origin is the centre and whose y points up.
    virtual Vec3 transformPoint(Vec3 point) const = 0;
    /// Moves and releases go to the element until it lets go or is destroyed.
    virtual void capture(UiObject& element) = 0;
    virtual void releaseCapture(UiObject& element) = 0;
    virtual SceneNode& uiRoot() const = 0;
    virtual SceneNode& overlayRoot() const = 0;
    virtual float uiWidth() const = 0;
    virtual float uiHeight() const = 0;

protected:
    ~PointerControl() = default;
};

/// The picture's size in pixels. Text that was built for another size must be built again.
struct DisplayState {
    int width = 0;
    int height = 0;

    friend bool operator==(const DisplayState&, const DisplayState&) = default;
};

class HostDisplay {
public:
    virtual const DisplayState& state() const = 0;

protected:
    ~HostDisplay() = default;
};

enum class AlignH : std::uint8_t { Left, Right, Centre, Fit };
enum class AlignV : std::uint8_t { Top, Bottom, Middle, Fit };

/// A text in its box. Sizes are in UI units.
struct TextDesc {
    std::u16string text;
    std::string font;
    /// The height of a line.
    float fontSize = 0;
    float boxWidth = FLT_MAX;
    float boxHeight = FLT_MAX;
    AlignH alignH = AlignH::Left;
    AlignV alignV = AlignV::Bottom;
    /// Whether lines break at blanks to keep within the box's width.
    bool wraps = false;
    Colour32 colour = kWhite;
    DisplayState builtFor;
};

class TextRenderer {
public:
    /// Fills the mesh, whose origin is the bottom left of the box. A null material keeps the mesh's.
    virtual void buildText(const TextDesc& desc, Mesh& mesh, Material* material) = 0;
    /// The width of the first `index` characters; index 0 measures the whole text.
    virtual float caretX(const TextDesc& desc, int index) = 0;
    // Pixels per UI unit.
    virtual float pixelScaleX() const = 0;
    virtual float pixelScaleY() const = 0;
    /// The width and height that the text takes, whatever the height of its box.
    virtual Vec2 measure(const TextDesc& desc) = 0;

protected:
    ~TextRenderer() = default;
};

} // namespace ferrovane
