#include "game/core/log.h"

#include "base/c_locale.h"
#include "game/core/module.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>

namespace ferrovane {

void logMessage(LogKind kind, const char* format, ...)
{
    // On the stack: a fault that comes of memory running out must still be said.
    std::array<char, 1024> buffer{};
    std::va_list arguments;
    va_start(arguments, format);
    const int wanted = [&] {
        const CLocale locale;
        return std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    }();
    va_end(arguments);

    std::string_view line(buffer.data(), std::clamp(wanted, 0, static_cast<int>(buffer.size()) - 1));
    line = line.substr(0, line.find_last_not_of("\r\n") + 1);
    host().log().write(kind, line);
}

} // namespace ferrovane
