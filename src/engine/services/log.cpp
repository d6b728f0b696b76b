#include "engine/services/log.h"

#include "host/module.h"

#include <iostream>

namespace ferrovane::engine {

void Log::write(LogKind kind, std::string_view line)
{
    if (!failure_ && (line.starts_with("Corrupted data file") || line.starts_with(kModuleGaveUp)))
        failure_ = line;
    if (sink_)
        sink_(kind, line);
    else
        std::cerr << std::string(line) + '\n';
}

void Log::fail(std::string_view reason)
{
    if (!failure_)
        failure_ = reason;
    write(reason);
}

} // namespace ferrovane::engine
