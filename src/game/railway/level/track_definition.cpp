/*
 * Turns the lines of a level's text file into the parameters, portals, pairs, trains and targets
 * of LevelRules. A section header selects the method that takes the lines after it, up to the next
 * header; lines before the first header are ignored. A method that cannot use its line returns a
 * fault, which the loop reports before it goes on. Order matters: a train refers by number to
 * pairs that were already read, so those must stand above it. The countdown and the spawn delay
 * are derived from the parameters once the whole file is read.
 */
#include "game/railway/level/track_definition.h"

#include "base/format.h"
#include "base/level_parameters.h"
#include "base/text.h"
#include "game/core/handles.h"
#include "game/railway/definition_file.h"
#include "game/railway/level/level_rules.h"
#include "game/railway/track/rail_network.h"
#include "game/railway/track/rail_segment.h"
#include "game/railway/track/target.h"
#include "game/railway/trains/wagon_substitutions.h"

#include <algorithm>
#include <charconv>

namespace ferrovane {
namespace {

constexpr std::size_t kLineBufferSize = 1024;
constexpr std::size_t kLongestWord = 63;
constexpr std::size_t kLongestSegmentList = 255;
constexpr std::size_t kLongestPairIndex = 2;
// The carriage return is among the blanks, so one left at the end of a line does not stick to the
// last word.
constexpr std::string_view kBlanks = " \t\r\v\f";

/// Why a line is skipped; nothing when it was taken.
using Fault = std::optional<std::string>;

/// Most lines are two words and an optional third. What follows those is not read.
struct Words {
    // The words are views into the line and must not outlive it; what is kept has to be copied.
    std::string_view first;
    std::string_view second;
    std::string_view third;

    explicit Words(std::string_view line)
    {
        std::size_t position = 0;
        for (std::string_view* word : {&first, &second, &third})
            *word = nextToken(kBlanks, line, position);
    }

    Fault check(std::size_t longestSecond = kLongestWord) const
    {
        if (second.empty())
            return "it needs two words";
        if (first.size() > kLongestWord || second.size() > longestSecond || third.size() > kLongestWord)
            return "a word is too long";
        return std::nullopt;
    }
};

std::string quoted(std::string_view word)
{
    return "'" + std::string(word) + "'";
}

/// RRGGBB, "randcl" for a random colour, or no word for the default.
std::optional<Colour32> parseColour(std::string_view word)
{
    constexpr std::uint32_t kOpaque = 0xff000000;
    if (word.empty())
        return kDefaultMarkerColour;
    if (word == "randcl")
        return Colour32::fromWord(sharedRandom.mtNext() | kOpaque);

    std::uint32_t rgb = 0;
    const char* end = word.data() + word.size();
    // Parsing stops at the first character that is no hex digit, so the end must be reached too:
    // "12G456" has six characters but is refused.
    if (word.size() != 6 || std::from_chars(word.data(), end, rgb, 16).ptr != end)
        return std::nullopt;
    Colour32 colour = Colour32::fromWord(rgb | kOpaque);
    // RRGGBB has red in the third byte of the number, where fromWord puts blue. After the swap
    // FF8000 is red 255, green 128, blue 0.
    std::swap(colour.red, colour.blue);
    return colour;
}

/// A segment through which trains can come or go; else null.
RailSegment* findJoinedSegment(std::string_view name)
{
    RailSegment* segment = RailNetwork::instance().findSegment(name);
    return segment && segment->neighbour() ? segment : nullptr;
}

Fault unusableSegment(std::string_view name)
{
    return "the segment " + quoted(name) + " is unknown or joined to nothing";
}

Fault unusableColour(std::string_view word)
{
    return quoted(word) + " is no colour";
}

class TrackDefinitionReader {
public:
    explicit TrackDefinitionReader(LevelRules& rules) : rules_(rules) {}

    Fault readLine(std::string_view line)
    {
        // A header is known by the start of the line, so whatever follows it on that line is
        // ignored, and a blank before it keeps it from being recognised.
        if (const SectionReader section = findSection(line)) {
            section_ = section;
            return std::nullopt;
        }
        // A line of blanks is a line whose words are missing: in a list of pairs it still takes a number.
        return section_ ? (this->*section_)(line) : std::nullopt;
    }

private:
    using SectionReader = Fault (TrackDefinitionReader::*)(std::string_view line);

    static SectionReader findSection(std::string_view line)
    {
        constexpr std::pair<std::string_view, SectionReader> kSections[] = {
            {"[params]", &TrackDefinitionReader::readParameter},
            {"[io_defs]", &TrackDefinitionReader::readPortal},
            {"[io_pairs]", &TrackDefinitionReader::readPair},
            {"[predef_trains]", &TrackDefinitionReader::readTrain},
            {"[target_defs]", &TrackDefinitionReader::readTarget},
        };
        for (const auto& [name, reader] : kSections)
            if (line.starts_with(name))
                return reader;
        return nullptr;
    }

    // passmark 25
    Fault readParameter(std::string_view line)
    {
        const Words words(line);
        // The key is looked up before the words are checked, so a blank line or an unknown key is
        // passed over without a report.
        const auto* parameter =
            std::ranges::find(kLevelParameterRanges, words.first, &LevelParameterRange::key);
        if (parameter == std::end(kLevelParameterRanges))
            return std::nullopt;
        if (Fault fault = words.check())
            return fault;

        const int value = parseLeadingInt(words.second);
        // Both bounds are allowed values. A value outside them leaves the parameter as it was.
        if (value < parameter->lowest || value > parameter->highest)
            return quoted(words.first) + formatString(" cannot be %d", value);
        // The table holds pointers to members of LevelParams, so this one assignment serves every
        // parameter.
        rules_.params.*parameter->field = value;
        return std::nullopt;
    }

    // rail7 io 00FF80
    Fault readPortal(std::string_view line)
    {
        const Words words(line);
        if (Fault fault = words.check())
            return fault;
        RailSegment* segment = findJoinedSegment(words.first);
        if (!segment)
            return unusableSegment(words.first);

        // The colour is read first, so that a line with a wrong one adds nothing.
        const bool isExit = words.second.find('o') != std::string_view::npos;
        // The letters of the second word are the roles: "i", "o" or both, as in "io". For a mere
        // entry the third word is not parsed, so a wrong colour there is no fault.
        const auto colour = isExit ? parseColour(words.third) : std::nullopt;
        if (isExit && !colour)
            return unusableColour(words.third);
        if (words.second.find('i') != std::string_view::npos)
            rules_.ioDefinitions.addEntry(*segment);
        if (isExit)
            rules_.ioDefinitions.addExit(*segment, *colour);
        return std::nullopt;
    }

    // rail1 rail7 tg1|tm300
    Fault readPair(std::string_view line)
    {
        // The number is taken before anything can fail. If the second of three lines is skipped,
        // the third is still pair 2. The reference stays valid because the vector does not grow
        // again within this call.
        const IoPair*& numbered = pairsByNumber_.emplace_back();
        const Words words(line);
        if (Fault fault = words.check())
            return fault;
        IoPair pair{findJoinedSegment(words.first), findJoinedSegment(words.second),
                    std::string(words.third)};
        if (!pair.entry || !pair.exit)
            return unusableSegment(pair.entry ? words.second : words.first);

        // In the file the options must be one word, so bars stand for blanks: "tg1|tm300" becomes
        // "tg1 tm300".
        std::ranges::replace(pair.options, '|', ' ');
        // Growing a deque at its end does not move its elements, so the stored address stays good
        // as more pairs follow.
        numbered = &rules_.ioPairs.emplace_back(std::move(pair));
        return std::nullopt;
    }

    // 0|2|freight
    Fault readTrain(std::string_view line)
    {
        PredefTrain train;
        for (const std::string_view token : splitTokens("|", line)) {
            // Longer tokens are taken for wagon names. In "0|2|freight" the first two are pair
            // numbers and "freight" is passed over, so numbers end at 99.
            if (token.size() > kLongestPairIndex)
                continue;
            const int number = parseLeadingInt(token);
            // One number out of range drops the whole train, not just that pair.
            if (number < 0 || number >= std::ssize(pairsByNumber_))
                return formatString("there is no pair %d", number);
            train.pairs.insert(pairsByNumber_[number]);
        }
        // With an empty set it would run everywhere.
        if (train.pairs.erase(nullptr) > 0 && train.pairs.empty())
            return "all its pairs were skipped";

        // Without a bar rfind gives npos, and adding 1 wraps to 0, so the whole line is the list
        // of names.
        const std::string_view names = line.substr(line.rfind('|') + 1);
        // The names are resolved for the current train set, so wagonset must be set before the
        // file is read.
        train.composition = WagonSubstitutions::instance().resolve(names, rules_.wagonset);
        if (splitTokens(kBlanks, train.composition).empty())
            return "the train has no wagons";
        rules_.predefTrains.push_back(std::move(train));
        return std::nullopt;
    }

    // tg1 rail3|rail4 FFCC00
    Fault readTarget(std::string_view line)
    {
        const Words words(line);
        // The second word is a list of segments here and may be longer than other words.
        if (Fault fault = words.check(kLongestSegmentList))
            return fault;
        std::vector<RailSegment*> segments;
        // Unknown names are dropped without a report as long as one segment is found. Unlike a
        // portal, a target's segment is not checked for a neighbour.
        for (const std::string_view name : splitTokens("|", words.second))
            if (RailSegment* segment = RailNetwork::instance().findSegment(name))
                segments.push_back(segment);
        if (segments.empty())
            return "none of the segments of " + quoted(words.first) + " is known";
        // Checked before createTarget, so that a line with a wrong colour leaves no object and no
        // marked segments behind.
        const auto colour = parseColour(words.third);
        if (!colour)
            return unusableColour(words.third);

        createTarget(words.first, segments, *colour);
        return std::nullopt;
    }

    void createTarget(std::string_view name, std::span<RailSegment* const> segments, Colour32 colour)
    {
        auto& target = createObject<Target>(ObjectLayer::Level);
        // The registry keeps a plain pointer, so the target must live as long as the rules refer
        // to it.
        rules_.targets.add(name, target);
        for (RailSegment* segment : segments) {
            segment->setTarget(true);
            target.addSegment(*segment);
        }
        target.setName(name);
        target.initSound();
        target.initIcon(colour);
    }

    LevelRules& rules_;
    SectionReader section_ = nullptr;
    /// Trains name pairs by their place in the file, so a skipped pair keeps its number: it is null here.
    std::vector<const IoPair*> pairsByNumber_;
};

} // namespace

void readTrackDefinition(const std::string& fileName, LevelRules& rules)
{
    verifyDefinitionFile(fileName);
    DefinitionFile file(fileName, kLineBufferSize);
    // If the file did not open, the countdown and the spawn offset stay as they were.
    if (!file)
        return;

    TrackDefinitionReader reader(rules);
    while (const auto line = file.nextLine())
        if (const Fault fault = reader.readLine(*line))
            file.reportSkipped(*fault);

    // Done after the loop, because the parameters may stand anywhere in the file. The offset is
    // added to: a delay of 20 holds the first train of a free run back until more than 20 seconds
    // have passed.
    rules.countdownEnd = rules.params.initCountdownSec;
    rules.spawnOffset += rules.params.delayedSpawnSec;
}

} // namespace ferrovane
