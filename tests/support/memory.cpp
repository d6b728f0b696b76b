#include "support/memory.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ferrovane::test {
namespace {

/// A figure of the process's memory from /proc/self/status, in bytes.
long long memoryFigure(std::string_view key)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(key))
            return std::stoll(line.substr(key.size())) * 1024;
    throw std::runtime_error("the process's memory cannot be read");
}

} // namespace

long long peakGrowthOf(const std::function<void()>& call)
{
    {
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5"; // the peak starts again from here
        clear.flush();
        if (!clear)
            throw std::runtime_error("the peak of the process's memory cannot be reset");
    }
    const long long before = memoryFigure("VmRSS:");
    call();
    return memoryFigure("VmHWM:") - before;
}

} // namespace ferrovane::test
