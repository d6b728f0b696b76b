#pragma once

#include "base/colour.h"
#include "base/level_parameters.h"
#include "game/railway/by_name.h"

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

// What a level's track definition file says. Every segment in here is joined to the network.

namespace ferrovane {

class RailSegment;
class Target;

/// Of an exit or a station for which the file names none.
inline constexpr Colour32 kDefaultMarkerColour{255, 0, 0, 255};

struct IoRecord {
    RailSegment* segment = nullptr;
    Colour32 colour;
};

/// The portals through which trains enter and leave.
class IoDefinitions {
public:
    void addEntry(RailSegment& segment);
    void addExit(RailSegment& segment, Colour32 colour);

    /// In the file's order.
    const std::vector<IoRecord>& exits() const { return exits_; }
    bool isEntry(const RailSegment* segment) const { return (rolesOf(segment) & kEntry) != 0; }
    bool isExit(const RailSegment* segment) const { return (rolesOf(segment) & kExit) != 0; }
    /// An entry, an exit or both.
    bool isPortal(const RailSegment* segment) const { return rolesOf(segment) != 0; }
    /// Red for a segment that is no exit.
    Colour32 exitColour(const RailSegment* segment) const;

private:
    enum Role : unsigned { kEntry = 1, kExit = 2 };

    unsigned rolesOf(const RailSegment* segment) const;

    std::vector<IoRecord> exits_;
    /// Trains ask at every junction that they look across.
    std::unordered_map<const RailSegment*, unsigned> roles_;
};

/// A journey that trains make.
struct IoPair {
    RailSegment* entry = nullptr;
    RailSegment* exit = nullptr;
    /// Its stations and its countdown, such as "tg1 tm300".
    std::string options;

    /// Whether a train has room to appear.
    bool isEntryFree() const;
};

struct PredefTrain {
    /// Wagon names separated by blanks, the leading wagon first.
    std::string composition;
    /// Empty for a train that may use every pair.
    std::set<const IoPair*> pairs;
};

/// Whether the train is meant for the pair and, if its leading wagon is electric, finds wires at both ends.
bool isPairAllowed(const PredefTrain& train, const IoPair& pair);

/// The first train that is allowed on the pair, searching from the start and wrapping round; or null.
const PredefTrain* findAllowedTrain(const std::vector<PredefTrain>& trains, std::size_t start,
                                    const IoPair& pair);

class TargetRegistry {
public:
    /// Of two targets with one name, the first keeps it.
    void add(std::string_view name, Target& target);
    Target* find(std::string_view name) const { return findByName(byName_, name); }
    /// In the file's order.
    const std::vector<Target*>& list() const { return list_; }

private:
    ByName<Target> byName_;
    std::vector<Target*> list_;
};

} // namespace ferrovane
