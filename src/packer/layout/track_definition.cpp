/*
 * Reads the text of a track definition line by line, checks it against the layout and the rolling
 * stock, and builds a TrackDefinition. A header in brackets selects the method that handles the
 * lines after it, and that method throws a PackError with the current line's place at the first
 * thing it refuses. Segment names become indices into the layout, and trains refer to runs by
 * number, so a run must stand above the trains that use it. Once the whole text is read,
 * readTrackDefinition refuses a definition without runs and passes the others to checkRuns.
 */
#include "packer/layout/track_definition.h"

#include "base/level_parameters.h"
#include "base/text.h"
#include "packer/layout/check_runs.h"
#include "packer/model/material.h"
#include "packer/source_files.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <optional>

namespace ferrovane::packer {

namespace {

// Gives null when nothing matches. The pointer is into the vector itself, so it is good only until
// the vector grows or goes away.
template <class Thing, class Test>
const Thing* findFirst(const std::vector<Thing>& things, Test test)
{
    const auto found = std::ranges::find_if(things, test);
    return found == things.end() ? nullptr : &*found;
}

// Good for one call of read, which moves the result out. The layout and the stock are held by
// reference and must outlive the reader.
class DefinitionReader {
public:
    DefinitionReader(const std::filesystem::path& file, const Layout& layout, const RollingStock& stock)
        : place_{file}, layout_(layout), stock_(stock)
    {
    }

    TrackDefinition read(std::string_view text)
    {
        for (const std::string_view line : splitLines(text)) {
            // Counted before blank lines and comments are skipped, so that the place in an error
            // agrees with the file.
            ++place_.line;
            line_ = line;
            words_ = splitTokens(" \t", line);
            // A line without words has to go first, since beginSection takes words_[0] unchecked.
            if (words_.empty() || line.starts_with('#'))
                continue;
            if (line.starts_with('['))
                beginSection();
            else if (readLine_)
                (this->*readLine_)();
            else
                fail("this line is in no section");
        }
        return std::move(definition_);
    }

private:
    using LineReader = void (DefinitionReader::*)();

    [[noreturn]] void fail(std::string_view reason) const { throw PackError(place_, reason); }

    void beginSection()
    {
        static const std::map<std::string_view, LineReader> sections{
            {"[params]", &DefinitionReader::readParameter},
            {"[io_defs]", &DefinitionReader::readGate},
            {"[io_pairs]", &DefinitionReader::readRun},
            {"[predef_trains]", &DefinitionReader::readTrain},
            {"[target_defs]", &DefinitionReader::readStation}};
        const auto found = sections.find(words_[0]);
        if (found == sections.end())
            fail(fmt::format("there is no section {}", words_[0]));
        // Stays in force until the next header. A section may appear more than once, and its later
        // lines add to the earlier ones.
        readLine_ = found->second;
    }

    void expectWords(std::size_t most, std::string_view form) const
    {
        constexpr std::size_t kLongestWord = 63;
        // After this a caller may use words_[0] and words_[1], but must test for words_[2]: with a
        // most of 3, lines of two and of three words both pass.
        if (words_.size() < 2 || words_.size() > most)
            fail(fmt::format("expected '{}'", form));
        if (words_.back().size() > kLongestWord)
            fail(fmt::format("the game reads words of {} characters at most", kLongestWord));
    }

    std::size_t segmentNamed(std::string_view name) const
    {
        const auto found = std::ranges::find(layout_.segments, name, &Segment::name);
        if (found == layout_.segments.end())
            fail(fmt::format("the layout has no segment '{}'", name));
        // The index stands for the segment throughout the definition, so it has a meaning only
        // with this same layout.
        return static_cast<std::size_t>(found - layout_.segments.begin());
    }

    /// The scenery cannot know a random colour, and is painted white for it.
    Colour32 readColour() const
    {
        // Only an entry that is no exit gets as far as this default, because readMarkerColour
        // refuses a missing colour before it calls here.
        const std::string_view word = words_.size() > 2 ? words_[2] : "FF0000";
        if (word == "randcl")
            return kWhite;
        std::uint32_t hex = 0;
        // Six hexadecimal digits always fit into 32 bits, so it is enough to see that the parse
        // reached the end: '12345G' stops at the G and is refused.
        if (word.size() != 6 || std::from_chars(word.begin(), word.end(), hex, 16).ptr != word.end())
            fail(fmt::format("'{}' is no colour: write RRGGBB or randcl", word));
        return rgb(hex);
    }

    /// An exit's or a station's colour is how the player tells, by a train's icons and on the map, where the
    /// train is bound: it must not look like a signal at danger, the wires, or a place of the other kind.
    Colour32 readMarkerColour(bool isExit)
    {
        const std::string_view kind = isExit ? "an exit" : "a station";
        if (words_.size() < 3)
            fail(fmt::format("{} needs a colour, RRGGBB or randcl: without one the game draws it in FF0000, "
                             "the red of a signal at danger",
                             kind));
        const Colour32 colour = readColour();
        // A random colour is left out of the checks below and out of markers_: the white that
        // stands in for it would otherwise clash with a marker that is really white.
        if (words_[2] == "randcl")
            return colour;
        if (colour.word() == kDangerColour.word())
            fail(fmt::format("FF0000 is the red of a signal at danger: give {} another colour", kind));
        if (colour.word() == kWiresColour.word())
            fail(fmt::format("2F7FD0 is the blue of the wires on the map: give {} another colour", kind));
        // emplace keeps an entry that is there already. If an exit has 00FF00, a second exit may
        // take it too, but a station with 00FF00 is refused.
        const auto [other, isNew] = markers_.emplace(colour.word(), Marker{isExit, std::string(words_[0])});
        if (!isNew && other->second.isExit != isExit)
            fail(fmt::format("{} is the colour of the {} '{}' already: give {} another", words_[2],
                             isExit ? "station" : "exit", other->second.name, kind));
        return colour;
    }

    /// A whole number as the author wrote it: the game's own reading would stop at a letter, and would wrap
    /// round a number too large for it.
    static std::optional<std::int64_t> parseWholeNumber(std::string_view word)
    {
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(word.begin(), word.end(), value);
        // '12x' parses as 12 but ends before the x, and a number beyond 64 bits sets the error;
        // neither gives a value.
        if (error != std::errc() || end != word.end())
            return std::nullopt;
        return value;
    }

    // Only checks the line: the value goes nowhere in the TrackDefinition. What is kept is the
    // line number of each key, to catch a second use.
    void readParameter()
    {
        // No key may be negative, and a level needs a train at a time and a countdown that has not run out.
        static const std::map<std::string_view, int> leastSensible{{"concurrent_trains", 1},
                                                                   {"init_countdown_sec", 1}};
        expectWords(2, "KEY VALUE");
        const auto* range = std::ranges::find(kLevelParameterRanges, words_[0], &LevelParameterRange::key);
        if (range == std::end(kLevelParameterRanges))
            fail(fmt::format("there is no parameter '{}'", words_[0]));
        const auto sensible = leastSensible.find(range->key);
        // The stricter of two limits: the table's own lowest value, and 0 or the entry in
        // leastSensible. For concurrent_trains the result is at least 1, even if the table allows
        // less.
        const int lowest = std::max(range->lowest, sensible == leastSensible.end() ? 0 : sensible->second);
        const std::optional<std::int64_t> value = parseWholeNumber(words_[1]);
        if (!value || *value < lowest || *value > range->highest)
            fail(fmt::format("'{}' is a whole number from {} to {}", words_[0], lowest, range->highest));
        // The game would take the later one without a word.
        if (const auto [given, isNew] = parameterLines_.emplace(range->key, place_.line); !isNew)
            fail(fmt::format("'{}' is given on line {} already", words_[0], given->second));
    }

    void readGate()
    {
        expectWords(3, "SEGMENT i|o|io [COLOUR]");
        const std::size_t segment = segmentNamed(words_[0]);
        const std::string_view use = words_[1];
        if (use != "i" && use != "o" && use != "io")
            fail("the second word is i, o or io");
        if (layout_.segments[segment].kind != Segment::Kind::Portal)
            fail(fmt::format("'{}' is no dead end in a tunnel: entries and exits are portals", words_[0]));
        // One line has to say everything about a portal: 'i' and 'o' on two lines are refused, and
        // 'io' is the way to give both.
        if (definition_.gateAt(segment))
            fail(fmt::format("'{}' is listed twice", words_[0]));
        const bool isExit = use != "i";
        // For 'i' the gate is an entry only, and its colour may be missing or the same as a
        // station's. 'o' and 'io' make it an exit, whose colour must pass readMarkerColour.
        definition_.gates.push_back(
            {segment, use != "o", isExit, isExit ? readMarkerColour(true) : readColour()});
    }

    void readRun()
    {
        constexpr int kLongestCountdown = 99; // a train shows two digits
        expectWords(3, "ENTRY EXIT [OPTION|OPTION...]");
        // The two names are only looked up in the layout here; whether they are an entry and an
        // exit is not asked.
        TrackDefinition::Run run{place_, segmentNamed(words_[0]), segmentNamed(words_[1])};
        for (const std::string_view option : splitTokens("|", words_.size() > 2 ? words_[2] : "")) {
            // 0 stands for every option that is no countdown, 'tmx' as well as 'tm0', and the
            // range test below refuses it unless the option begins with 'tg'.
            const int seconds = option.starts_with("tm") ? parseStrictInt(option.substr(2)).value_or(0) : 0;
            if (option.starts_with("tg"))
                run.stops.emplace_back(option);
            else if (seconds < 1 || seconds > kLongestCountdown)
                fail(fmt::format("'{}' is neither a station (tg...) nor a countdown (tm1 to tm99)", option));
        }
        definition_.runs.push_back(std::move(run));
    }

    // Adds to the train the vehicles that the stock lists under one name, in their order. Calls
    // for one train build on each other: a length of 0 means that nothing is coupled yet, so the
    // next vehicle has to be a motor.
    void couple(TrackDefinition::Train& train, std::string_view name) const
    {
        const auto found = stock_.find(name);
        if (found == stock_.end())
            fail(fmt::format("train_subs.cfg has no '{}'", name));
        for (const WagonFile& vehicle : found->second) {
            const WagonDef& definition = vehicle.definition;
            if (train.length == 0 && !definition.isMotor())
                fail(fmt::format("a train begins with a locomotive, and '{}' is none: {} gives {} and {}",
                                 vehicle.name(), vehicle.file.string(), vehicle.given("fw_speed"),
                                 vehicle.given("bw_speed")));
            const WagonDef& longest = train.longest.definition;
            // The first vehicle is taken whatever its size, since longest holds nothing real
            // before it. Among equals the earliest stays.
            if (train.length == 0 || definition.d1 + definition.d3 > longest.d1 + longest.d3)
                train.longest = vehicle;
            // Sums of 1200 and 800 centimetres make a train of 20 metres.
            train.length += (definition.d1 + definition.d3) / kCentimetresPerMetre;
            // One such vehicle is enough to mark the whole train.
            train.electric |= definition.electric;
            train.biohazard |= definition.biohazard;
        }
    }

    void readTrain()
    {
        // Everything up to the last bar is the list of runs. In '0|2|loco wagon' the composition
        // starts at 4, after '0|2|'. Without a bar, rfind gives npos, which wraps to 0 when 1 is
        // added: the whole line is then the composition and the list of runs stays empty.
        const std::size_t composition = line_.rfind('|') + 1;
        TrackDefinition::Train train{place_};
        for (const std::string_view word : splitTokens("|", line_.substr(0, composition))) {
            // A word that is no number becomes -1, which as an unsigned index is larger than any
            // count of runs, so the one comparison refuses it too.
            const auto index = static_cast<std::size_t>(parseStrictInt(word).value_or(-1));
            if (word.size() > 2 || index >= definition_.runs.size())
                fail(fmt::format("no pair above this line has the number '{}'; they count from 0", word));
            train.runs.push_back(index);
        }
        for (const std::string_view name : splitTokens(" ", line_.substr(composition))) {
            couple(train, name);
            // Joined again with single spaces, however many the file has between the names.
            train.composition.append(train.composition.empty() ? "" : " ").append(name);
        }
        if (train.length == 0)
            fail("a train begins with a locomotive");
        definition_.trains.push_back(std::move(train));
    }

    void readStation()
    {
        expectWords(3, "tgNAME SEGMENT|SEGMENT... COLOUR");
        if (!words_[0].starts_with("tg") || definition_.stationNamed(words_[0]))
            fail("a station has a name of its own that begins with tg");
        // The colour is required here although expectWords lets two words pass: readMarkerColour
        // fails without a third.
        TrackDefinition::Station station{place_, std::string(words_[0]), {}, readMarkerColour(false)};
        for (const std::string_view name : splitTokens("|", words_[1])) {
            station.segments.push_back(segmentNamed(name));
            // Each segment needs a platform of its own in the layout; one platform does not serve
            // for the others in the list.
            if (std::ranges::count(layout_.platforms, station.segments.back(), &Platform::segment) == 0)
                fail(fmt::format("the layout has no platform at '{}'", name));
        }
        if (station.segments.empty())
            fail("a station has at least one segment");
        definition_.stations.push_back(std::move(station));
    }

    SourcePlace place_;
    const Layout& layout_;
    const RollingStock& stock_;
    TrackDefinition definition_;
    LineReader readLine_ = nullptr;
    std::map<std::string_view, int> parameterLines_;
    struct Marker {
        bool isExit = false;
        std::string name;
    };
    /// The first exit or station of each colour.
    std::map<std::uint32_t, Marker> markers_;
    // Both this and words_ are views into the text given to read, so anything kept in the
    // definition is copied into a string.
    std::string_view line_;
    std::vector<std::string_view> words_;
};

} // namespace

const TrackDefinition::Gate* TrackDefinition::gateAt(std::size_t segment) const
{
    return findFirst(gates, [segment](const Gate& gate) { return gate.segment == segment; });
}

// When several stations list the segment, the first in the file is given.
const TrackDefinition::Station* TrackDefinition::stationAt(std::size_t segment) const
{
    return findFirst(stations,
                     [segment](const Station& s) { return std::ranges::count(s.segments, segment); });
}

const TrackDefinition::Station* TrackDefinition::stationNamed(std::string_view name) const
{
    return findFirst(stations, [name](const Station& station) { return station.name == name; });
}

TrackDefinition readTrackDefinition(std::string_view text, const std::filesystem::path& file,
                                    const Layout& layout, const RollingStock& stock)
{
    TrackDefinition definition = DefinitionReader(file, layout, stock).read(text);
    if (definition.runs.empty())
        throw PackError({file}, "no train would come: [io_pairs] is empty");
    // Has to wait for the whole text, since a run may name a station that is defined below it.
    checkRuns(layout, definition);
    return definition;
}

} // namespace ferrovane::packer
