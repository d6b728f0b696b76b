#pragma once

#include "game/core/nodes.h"
#include "game/railway/track/crossing.h"
#include "game/railway/track/rail_segment.h"
#include "game/railway/track/semaphore.h"
#include "game/railway/track/target.h"
#include "game/railway/trains/train.h"
#include "game/railway/trains/wagon.h"

namespace ferrovane {

/// Null for a number that names no railway class.
ModuleObject* createGameObject(int classNumber);
/// Passes over null, and over a number that names no railway class.
void destroyGameObject(int classNumber, ModuleObject* object);
/// Segments are the only railway objects that a package holds: null for any other class.
NodeDescriptor* createSegmentDescriptor(int classNumber);

inline constexpr auto semaphoreFromHandle = fromHandle<Semaphore>;
inline constexpr auto targetFromHandle = fromHandle<Target>;
inline constexpr auto crossingFromHandle = fromHandle<Crossing>;
inline constexpr auto trainFromHandle = fromHandle<Train>;
inline constexpr auto wagonFromHandle = fromHandle<Wagon>;
inline constexpr auto createTrainNode = createObjectNode<Train>;
inline constexpr auto createWagonNode = createObjectNode<Wagon>;

} // namespace ferrovane
