#pragma once

namespace ferrovane {

/// How trains come, and how the round ends. The screens number the same modes differently.
enum class SpawnMode : int {
    FreeRun = 0,    ///< at a steady rate, for ever
    TimeAttack = 1, ///< by the schedule, until the score reaches the passmark
    CheckPoint = 2, ///< by the schedule, until the countdown runs out
    NewFreeRun = 3, ///< one train at a time, which may leave by any portal
};

} // namespace ferrovane
