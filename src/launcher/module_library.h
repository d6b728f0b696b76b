#pragma once

#include "host/module.h"

#include <filesystem>
#include <memory>

namespace ferrovane::launcher {

/// The game module's shared library, loaded for as long as this lives.
class ModuleLibrary {
public:
    /// Throws when it cannot be loaded, or is no game module.
    explicit ModuleLibrary(const std::filesystem::path& path);

    GameInterface& interconnect(Host& host) const { return *entry_(&host); }

private:
    std::unique_ptr<void, int (*)(void*)> library_;
    decltype(&ferrovane::interconnect) entry_ = nullptr;
};

} // namespace ferrovane::launcher
