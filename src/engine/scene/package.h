#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ferrovane::engine {

class Scene;

/// Adds a package, as docs/packages.md describes it, to the world.
/// For a broken one it answers the fault, and the scene is as it was.
[[nodiscard]] std::optional<std::string> addPackage(Scene& scene, std::string_view bytes);

} // namespace ferrovane::engine
