#pragma once

#include "host/mesh.h"
#include "host/scene.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace ferrovane {

/// 0 to 9 are the digits.
enum class IconType : int { Nine = 9, Exit = 10, Biohazard = 11, Target = 12 };

/// The address of what the icon belongs to; one that has several adds small numbers to it.
using IconKey = std::uintptr_t;

inline IconKey iconKeyOf(const void* owner)
{
    return reinterpret_cast<IconKey>(owner);
}

enum IconFlags : unsigned {
    kIconSpins = 0x2, ///< unless it faces the camera
    kIconBobs = 0x4,
    kIconGrowsWithDistance = 0x8,
    kIconFacesCamera = 0x10,
};

struct IconStyle {
    unsigned flags = 0;
    float scale = 1;
    /// Exits and targets have another picture above a train.
    bool onTrain = false;
};

inline constexpr IconStyle kLevelIconStyle{kIconBobs | kIconGrowsWithDistance | kIconFacesCamera, 0.9f};

struct Icon {
    /// Its place within its parent, before it bobs, grows and turns.
    Matrix4 matrix;
    bool blink = false;
    IconType type{};
    IconStyle style;
    float phase = 0;
    SceneNode* offsetNode = nullptr;
    Transform* transform = nullptr;
    Mesh* mesh = nullptr;
    Material* material = nullptr;
};

/// The markers above exits, stations and trains. An operation on a key that has no icon does nothing.
class IconManager {
public:
    static IconManager& instance();

    /// Forgets the icons, which go with their scene.
    void reset() { *this = {}; }
    /// Replaces an icon of the same key. Only exits and targets take the colour.
    /// Without a model of the type in the train package, there is no icon.
    void createIcon(IconType type, IconKey key, Colour32 colour, SceneNode& parent, const Matrix4& matrix,
                    IconStyle style);
    void removeIcon(IconKey key);
    void changeIconType(IconKey key, IconType type);
    Icon* find(IconKey key);
    /// Also for the icons still to come.
    void setVisible(bool visible);
    void updateIcons() const;

private:
    static constexpr std::size_t kTypeCount = 13;

    IconManager() = default;

    const MeshSubset* templateOf(IconType type);

    std::array<const MeshSubset*, kTypeCount> templates_{};
    std::unordered_map<IconKey, Icon> icons_;
    bool visible_ = true;
};

/// The turn about the vertical that points +Z from there at the camera. It mirrors X.
Matrix4 cameraYaw(Vec3 point);

} // namespace ferrovane
