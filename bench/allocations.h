#pragma once

#include <cstddef>

namespace ferrovane::bench {

/// How often operator new has been called so far. The sanitizers keep it to themselves: then it stays 0.
std::size_t allocationCount();

} // namespace ferrovane::bench
