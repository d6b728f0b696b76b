#pragma once

#include "base/colour.h"
#include "packer/layout/layout.h"
#include "packer/layout/rolling_stock.h"

namespace ferrovane::packer {

/// The overview map draws the wires in it.
inline constexpr Colour32 kWiresColour{0x2f, 0x7f, 0xd0, 255};
/// Of a signal at danger, and of a train that is held up.
inline constexpr Colour32 kDangerColour{255, 0, 0, 255};

/// What a level's ".dat" file says, with its names resolved in the layout.
struct TrackDefinition {
    struct Gate {
        std::size_t segment = 0;
        bool entry = false;
        bool exit = false;
        Colour32 colour;
    };

    struct Station {
        SourcePlace place;
        std::string name;
        std::vector<std::size_t> segments;
        Colour32 colour;
    };

    /// From an entry to an exit.
    struct Run {
        SourcePlace place;
        std::size_t entry = 0;
        std::size_t exit = 0;
        std::vector<std::string> stops;
    };

    struct Train {
        SourcePlace place;
        /// Its names of vehicles, as the file gives them.
        std::string composition;
        /// The runs that it may make; all when there is none.
        std::vector<std::size_t> runs;
        /// Over its couplers, in metres.
        float length = 0;
        /// The vehicle that takes the most of that length: the one to look at when the train is too long.
        WagonFile longest;
        bool electric = false;
        bool biohazard = false;
    };

    std::vector<Gate> gates;
    std::vector<Station> stations;
    std::vector<Run> runs;
    std::vector<Train> trains;

    const Gate* gateAt(std::size_t segment) const;
    const Station* stationAt(std::size_t segment) const;
    const Station* stationNamed(std::string_view name) const;
};

/// Throws a PackError for a line that the game would misread or pass over, for a name that the layout or the
/// rolling stock lacks, and for a run that a train could not complete.
TrackDefinition readTrackDefinition(std::string_view text, const std::filesystem::path& file,
                                    const Layout& layout, const RollingStock& stock);

} // namespace ferrovane::packer
