#pragma once

#include <functional>

namespace ferrovane::test {

/// How far the memory that this process holds rose above where it stood, at its highest while the call ran,
/// in bytes. Throws when the system does not tell.
long long peakGrowthOf(const std::function<void()>& call);

} // namespace ferrovane::test
