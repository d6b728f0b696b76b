/*
 * Opens the module with its symbols resolved at once, so that one with something missing fails
 * here and not in the middle of a game.
 */
#include "launcher/module_library.h"

#include <dlfcn.h>

#include <stdexcept>

namespace ferrovane::launcher {

ModuleLibrary::ModuleLibrary(const std::filesystem::path& path)
    : library_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL), dlclose)
{
    if (library_)
        entry_ = reinterpret_cast<decltype(entry_)>(dlsym(library_.get(), "interconnect"));
    // A library that did not open leaves the entry null as well, so one test covers both faults.
    if (!entry_)
        throw std::runtime_error(std::string("cannot load the game module: ") + dlerror());
}

} // namespace ferrovane::launcher
