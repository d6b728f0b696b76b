#include "game/core/log.h"

#include "base/format.h"
#include "game/core/module.h"

namespace ferrovane {

void logMessage(LogKind kind, const char* format, ...)
{
    constexpr std::size_t kBufferSize = 1024;
    std::va_list arguments;
    va_start(arguments, format);
    std::string line = formatStringList(kBufferSize, format, arguments);
    va_end(arguments);

    line.erase(line.find_last_not_of("\r\n") + 1);
    host().log().write(kind, line);
}

} // namespace ferrovane
