#pragma once

#include "base/wagon_keys.h"

#include <functional>
#include <map>
#include <string>

namespace ferrovane {

class WagonDefRegistry {
public:
    static WagonDefRegistry& instance();

    /// Reads the file in the level's wagonset the first time. From then on the name alone finds it, for
    /// the life of the module. Null when the file is missing or corrupt, which ends the module.
    const WagonDef* get(std::string_view name);

private:
    std::map<std::string, WagonDef, std::less<>> definitions_;
};

} // namespace ferrovane
