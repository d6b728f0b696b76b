#pragma once

#ifdef __SANITIZE_ADDRESS__
#include <dlfcn.h>
#include <link.h>
#include <sanitizer/lsan_interface.h>

#include <cstring>
#endif

namespace ferrovane::engine {

/// The system's drivers keep a few blocks for good, and are unloaded before the leak checker could see who
/// holds them. So it passes over what is allocated while one of these lives, and Mesa's driver, which
/// allocates more at its first draw, then stays loaded. Without the checker it does nothing.
class DriverStartUp {
#ifdef __SANITIZE_ADDRESS__
public:
    ~DriverStartUp()
    {
        dl_iterate_phdr(keepIfDriver, nullptr);
    }

private:
    static int keepIfDriver(dl_phdr_info* library, std::size_t /*size*/, void* /*context*/)
    {
        if (std::strstr(library->dlpi_name, "_dri.so"))
            dlopen(library->dlpi_name, RTLD_LAZY | RTLD_NOLOAD);
        return 0;
    }

    __lsan::ScopedDisabler unchecked_;
#endif
};

} // namespace ferrovane::engine
