#pragma once

#include "packer/model/package.h"
#include "packer/toml_value.h"
#include "packer/vehicles/wagon_file.h"

namespace ferrovane::packer {

/// A vehicle's model. Its origin is at rail height below the front bogie, and +X is forward.
struct Vehicle {
    /// Wheels or rods. The motion starts at `origin`.
    struct MovingPart {
        Vec3 origin;
        Motion motion;
        MeshBuilder mesh;
    };

    struct Anchor {
        std::string name;
        Matrix4 place;
    };

    MeshBuilder body;
    std::vector<MovingPart> movingParts;
    std::vector<Anchor> anchors;

    /// The body with the moving parts where they start.
    MeshBuilder atRest() const;
};

/// Refuses a model that passes its couplers or the loading gauge, or lacks an anchor that its wagon needs.
Vehicle readVehicle(const TomlValue& source, const WagonFile& wagon);

/// Adds the group in which the game looks for "ms:NAME", the anchors and the moving parts.
void addVehicle(Package& package, NodeId parent, const std::string& name, const Vehicle& vehicle);

} // namespace ferrovane::packer
