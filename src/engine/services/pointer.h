#pragma once

#include "host/ui.h"

namespace ferrovane::engine {

class Display;
class Scene;

/// The UI's size in its own units, whatever the picture's.
inline constexpr Vec2 kUiSize{1600, 1200};

struct Cursor {
    std::string picture;
    Vec2 size;
    CursorAnchor anchor = CursorAnchor::TopLeft;
    bool visible = false;

    /// The pixel that points, from the picture's top left.
    Vec2 hotSpot() const { return anchor == CursorAnchor::Centre ? Vec2{size.x / 2, size.y / 2} : Vec2{}; }

    friend bool operator==(const Cursor&, const Cursor&) = default;
};

class Pointer final : public PointerControl {
public:
    Pointer(Scene& scene, Display& display) : scene_(scene), display_(display) {}

    void setCursor(std::string_view picture, float width, float height, CursorAnchor anchor,
                   bool first) override;
    void setMousePosition(Vec3 position) override;
    Vec3 mousePosition() const override { return {position_.x, position_.y, 0}; }
    void setActive(bool active) override { active_ = active; }
    void setCursorVisible(bool visible) override { cursor_.visible = visible; }
    Vec3 transformPoint(Vec3 point) const override;
    void capture(UiObject& element) override;
    void releaseCapture(UiObject& element) override;
    SceneNode& uiRoot() const override;
    SceneNode& overlayRoot() const override;
    float uiWidth() const override { return kUiSize.x; }
    float uiHeight() const override { return kUiSize.y; }

    /// The player has moved it. It stays on the picture.
    void follow(Vec2 position);
    bool isActive() const { return active_; }
    const Cursor& cursor() const { return cursor_; }
    /// Null when no element holds the pointer, or the one that did is gone.
    UiObject* capturingElement() const;

private:
    Scene& scene_;
    Display& display_;
    Vec2 position_{kUiSize.x / 2, kUiSize.y / 2};
    Cursor cursor_;
    bool active_ = false;
    ObjectHandle captor_;
};

} // namespace ferrovane::engine
