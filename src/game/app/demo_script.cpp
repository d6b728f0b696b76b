/*
 * Turns a demo script into the sequences that DemoPlayer plays. A "demo" line picks the sequence
 * that the lines after it are added to; other lines hold a timestamp, a command from kCommands and
 * its arguments. A line that cannot be read is logged and reading goes on with the next.
 */
#include "game/app/demo_script.h"

#include "game/app/words.h"
#include "game/core/log.h"
#include "game/railway/definition_file.h"

#include <algorithm>
#include <array>

namespace ferrovane {
namespace {

using Type = DemoInstruction::Type;

constexpr std::size_t kLineBufferSize = 128;
constexpr int kMostSequences = 16;
constexpr std::size_t kLongestNodeName = 31;

// The numbers that must follow the name, floats before integers. parseCommand has room for six
// floats.
struct Command {
    std::string_view name;
    Type type;
    int floats = 0;
    int integers = 0;
};

constexpr Command kCommands[] = {
    {"nop", Type::Nop},           {"camera", Type::Camera, 6},    {"move", Type::Move, 4},
    {"rotate", Type::Rotate, 4},  {"switch", Type::Switch, 0, 2}, {"semaphore", Type::Semaphore, 0, 1},
    {"observer", Type::Observer}, {"rewind", Type::Rewind},
};

/// The command and its arguments, without the time.
std::optional<DemoInstruction> parseCommand(Words& words)
{
    const Command* command = std::ranges::find(kCommands, words.next(), &Command::name);
    if (command == std::end(kCommands))
        return std::nullopt;

    // Zeros stand in for what a command does not take, so an observer gets no vector and no
    // duration.
    std::array<float, 6> numbers{};
    for (int i = 0; i < command->floats; ++i) {
        const std::optional<float> number = parseStrictFloat(words.next());
        if (!number)
            return std::nullopt;
        numbers[i] = *number;
    }
    // These must be there and be valid, but their values are not kept.
    for (int i = 0; i < command->integers; ++i)
        if (!parseStrictInt(words.next()))
            return std::nullopt;

    DemoInstruction instruction{.type = command->type, .vector = {numbers[0], numbers[1], numbers[2]}};
    // A camera's last three floats are its direction. For a move or rotation the fourth is
    // seconds: 1.5 becomes 1500 ms.
    if (command->type == Type::Camera)
        instruction.direction = {numbers[3], numbers[4], numbers[5]};
    else
        instruction.durationMs = truncateToInt(numbers[3] * 1000);
    if (command->type == Type::Observer) {
        instruction.nodeName = words.next().substr(0, kLongestNodeName);
        if (instruction.nodeName.empty())
            return std::nullopt;
    }
    return instruction;
}

void readInstruction(std::string_view timestamp, Words& words, DemoSequence& sequence)
{
    const std::optional<int> time = parseDemoTimestamp(timestamp);
    if (!time)
        logMessage(LogKind::Message, "E/TKV unrecognized timestamp, demo will stop");
    std::optional<DemoInstruction> instruction = parseCommand(words);
    if (!instruction)
        return logMessage(LogKind::Message, "E/TKV unrecognized command or wrong syntax, skipping");

    // Without a valid time the command becomes a rewind at 0 ms, so the player ends the sequence
    // as soon as it reaches it.
    if (time)
        instruction->timeMs = *time;
    else
        instruction->type = Type::Rewind;
    sequence.push_back(std::move(*instruction));
}

/// Null for a bad id.
DemoSequence* selectSequence(std::string_view idText, std::vector<DemoSequence>& sequences)
{
    const std::optional<int> id = parseStrictInt(idText);
    if (!id) {
        logMessage(LogKind::Message, "E/TKV unrecognized demo id, skipping");
        return nullptr;
    }
    // The check must come before the resize, where a negative id would turn into a huge size.
    if (*id < 1 || *id > kMostSequences) {
        logMessage(LogKind::Message, "E/TKV demo id out of range");
        return nullptr;
    }
    // It only grows, so a repeated id adds to its sequence, and "demo 3" on its own leaves 1 and 2
    // empty. Growing can move the sequences, so pointers from earlier calls must not be used
    // again.
    sequences.resize(std::max<std::size_t>(sequences.size(), *id));
    return &sequences[*id - 1];
}

} // namespace

std::vector<DemoSequence> parseDemoScript(std::string_view fileName)
{
    DefinitionFile file(std::string(fileName), kLineBufferSize);
    if (!file)
        return {};

    std::vector<DemoSequence> sequences;
    // Null before the first "demo" line and after a bad id; instructions are then skipped without
    // a log.
    DemoSequence* current = nullptr;
    while (const auto line = file.nextLine()) {
        Words words(*line);
        if (const std::string_view first = words.next(); first == "demo")
            current = selectSequence(words.next(), sequences);
        else if (current)
            readInstruction(first, words, *current);
    }
    logMessage(LogKind::Message, "I/TKV instructions for %zu demos read", sequences.size());
    return sequences;
}

std::optional<int> parseDemoTimestamp(std::string_view text)
{
    const std::size_t colon = text.find(':');
    // Without a colon this search starts at npos and finds nothing, so the one check below covers
    // both marks.
    const std::size_t point = text.find('.', colon);
    if (point == std::string_view::npos)
        return std::nullopt;

    const auto minutes = parseStrictInt(text.substr(0, colon));
    const auto seconds = parseStrictInt(text.substr(colon + 1, point - colon - 1));
    const auto milliseconds = parseStrictInt(text.substr(point + 1));
    if (!minutes || !seconds || !milliseconds)
        return std::nullopt;
    // "1:05.250" gives 60000 + 5000 + 250 = 65250. The sum is made in doubles, so many minutes
    // cannot overflow an int on the way.
    return truncateToInt(*minutes * 60000.0 + *seconds * 1000.0 + *milliseconds);
}

} // namespace ferrovane
