#pragma once

#include <string_view>

namespace ferrovane {

/// The unseen mesh of an arm signal that stands where the arm stands in either state, so that the signal
/// takes a click at the same place whether it is open or not. It reaches beyond what is drawn there, so a
/// click on another signal that is seen behind it goes to that one.
inline constexpr std::string_view kArmReachMesh = "ms:arm_reach";

} // namespace ferrovane
