/*
 * Makes and destroys railway objects by class number, through one table of class ids and factory
 * functions. createGameObject and destroyGameObject look the number up in the same table, so a
 * class has to be listed there for either to act on it. Segment descriptors bypass the table.
 */
#include "game/railway/game_objects.h"

#include "game/railway/track/junction.h"
#include "game/railway/track/segment_descriptor.h"
#include "game/railway/track/switch.h"

#include <algorithm>

namespace ferrovane {
namespace {

struct GameClass {
    ClassId id;
    ModuleObject* (*create)();
};

// The nothrow form gives null when memory runs out, so null from createGameObject does not always
// mean an unknown number.
template <typename T>
constexpr GameClass kClassOf{T::kClassId, []() -> ModuleObject* { return new (std::nothrow) T; }};

constexpr std::array kGameClasses{kClassOf<Wagon>,    kClassOf<Train>,   kClassOf<RailSegment>,
                                  kClassOf<Junction>, kClassOf<Switch>,  kClassOf<Semaphore>,
                                  kClassOf<Target>,   kClassOf<Crossing>};

const GameClass* findGameClass(int classNumber)
{
    const auto found = std::ranges::find(kGameClasses, toClassId(classNumber), &GameClass::id);
    return found != kGameClasses.end() ? &*found : nullptr;
}

} // namespace

ModuleObject* createGameObject(int classNumber)
{
    const GameClass* gameClass = findGameClass(classNumber);
    return gameClass ? gameClass->create() : nullptr;
}

void destroyGameObject(int classNumber, ModuleObject* object)
{
    if (object && findGameClass(classNumber))
        object->destroy();
}

NodeDescriptor* createSegmentDescriptor(int classNumber)
{
    return toClassId(classNumber) == ClassId::RailSegment ? new (std::nothrow) SegmentDescriptor : nullptr;
}

} // namespace ferrovane
