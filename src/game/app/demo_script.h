#pragma once

#include "base/vector.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ferrovane {

struct DemoInstruction {
    /// A switch or semaphore instruction is read, and does nothing.
    enum class Type { Nop, Camera, Move, Rotate, Switch, Semaphore, Observer, Rewind };

    /// After the start of its sequence.
    int timeMs = 0;
    Type type = Type::Nop;
    /// The camera's position; or for each millisecond, a move in its own frame, or degrees about X and Y.
    Vec3 vector;
    /// Where the camera looks.
    Vec3 direction;
    /// Of a move or a rotation.
    int durationMs = 0;
    /// The observer's.
    std::string nodeName;
};

using DemoSequence = std::vector<DemoInstruction>;

/// The sequences from demo 1 to the highest that the file names; none without the file.
/// A line that makes no sense is logged and left out.
std::vector<DemoSequence> parseDemoScript(std::string_view fileName);

/// The milliseconds of "1:05.250". What follows the point counts as it stands: "0:05.5" is 5005.
std::optional<int> parseDemoTimestamp(std::string_view text);

} // namespace ferrovane
