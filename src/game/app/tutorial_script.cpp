/*
 * Reads the tutorial's script into a vector in which a step's index is its id. loadTutorialScript
 * looks for lines that begin with "tutorial" and hands the rest of such a line to readStep, which
 * takes the next two lines as the opening and closing conditions. The functions read on from the
 * same File, so each line that one of them takes is gone for the others. A step starts out waiting
 * only when its three lines were accepted, and otherwise stays off.
 */
#include "game/app/tutorial_script.h"

#include "game/app/words.h"
#include "game/core/file.h"
#include "game/core/log.h"

#include <algorithm>

namespace ferrovane {
namespace {

using Type = TutorialCondition::Type;

constexpr std::size_t kLineBufferSize = 128;
// Ids run from 0 to 31, which also bounds how far a line of the script can grow the vector.
constexpr int kMostSteps = 32;
constexpr std::size_t kMostConditions = 4;
constexpr int kTallestWindow = 1200;

struct Keyword {
    std::string_view name;
    Type type;
    bool takesArgument = false;
};

// Found by name, so the order is free. Text after the colon is ignored for a keyword that takes no
// argument.
constexpr Keyword kKeywords[] = {
    {"fast-spot", Type::FastSpot},
    {"train-out", Type::TrainOut},
    {"new-train", Type::NewTrain, true},
    {"semaphore-to-green", Type::SemaphoreToGreen},
    {"switch-change", Type::SwitchChange},
    {"train-reversed", Type::TrainReversed},
    {"output-data-showed", Type::OutputDataShowed},
    {"wrong-direction-out", Type::WrongDirectionOut},
    {"no-trolley-line", Type::NoTrolleyLine},
    {"proximity-lock", Type::ProximityLock},
    {"train-in-station", Type::TrainInStation},
    {"train-route-showed", Type::TrainRouteShowed},
    {"was", Type::Was, true},
    {"wasnot", Type::WasNot, true},
    {"timeout", Type::Timeout, true},
    {"well-done", Type::WellDone},
    {"delay-trains", Type::DelayTrains, true},
    {"enable-trains", Type::EnableTrains, true},
    {"level", Type::Level, true},
    {"close-btn", Type::CloseButton},
    {"train-present", Type::TrainPresent, true},
    {"game-mode", Type::GameMode, true},
};

void logError(const std::string& text)
{
    logMessage(LogKind::Message, "E/TKV tutorial: %s", text.c_str());
}

void logWarning(const std::string& text)
{
    logMessage(LogKind::Message, "W/TKV tutorial: %s", text.c_str());
}

/// "keyword" or "keyword:argument".
std::optional<TutorialCondition> parseCondition(std::string_view word)
{
    // Without a colon, find gives npos and the name is the whole word.
    const std::string_view name = word.substr(0, word.find(':'));
    const Keyword* keyword = std::ranges::find(kKeywords, name, &Keyword::name);
    if (keyword == std::end(kKeywords)) {
        logWarning("unrecognized condition '" + std::string(name) + "'");
        return std::nullopt;
    }
    if (!keyword->takesArgument)
        return TutorialCondition{keyword->type};

    // In "timeout:5" the name has 7 characters and the argument starts at 8. For a bare "timeout",
    // min holds the start at 7, the end of the word, because substr throws when it starts beyond
    // the end.
    const auto argument = parseStrictInt(word.substr(std::min(name.size() + 1, word.size())));
    if (!argument)
        logWarning("wrong or missing condition argument");
    // A condition without a readable argument stays in the list with 0: such a timeout is met at
    // its first look, and such a "new-train" never.
    return TutorialCondition{keyword->type, argument.value_or(0)};
}

/// Reads the next line, and answers whether it begins with the keyword.
bool readConditions(File& file, const std::string& keyword, const std::string& adjective, ConditionList& list)
{
    // The end of the file, an empty line and a remark all end the step here, without a message.
    // The line is used up in any case.
    const std::string line = file.readLine(kLineBufferSize).value_or("");
    if (line.empty() || line.starts_with('#'))
        return false;
    Words words(line);
    if (words.next() != keyword) {
        logError("expecting '" + keyword + "'");
        return false;
    }

    for (std::string_view word = words.next(); !word.empty(); word = words.next()) {
        if (list.conditions.size() == kMostConditions) {
            logWarning("too many " + adjective + " conditions");
            break;
        }
        const std::optional<TutorialCondition> condition = parseCondition(word);
        // The conditions in front of the faulty one are kept, and the line still counts as read.
        // If none were kept, the list is empty and so is never met.
        if (!condition)
            break;
        list.conditions.push_back(*condition);
    }
    return true;
}

/// A number from 0 to `highest`.
std::optional<int> readNumber(Words& words, int highest, const char* ifUnreadable, const char* ifOutOfRange)
{
    const std::optional<int> number = parseStrictInt(words.next());
    if (number && *number >= 0 && *number <= highest)
        return number;
    logError(number ? ifOutOfRange : ifUnreadable);
    return std::nullopt;
}

/// The words are what follows the id on its line. The step's other two lines come from the file.
TutorialStep readStep(Words& words, File& file)
{
    TutorialStep step;
    const std::string_view spot = words.next();
    step.showSpot = spot == "on";
    if (spot != "on" && spot != "off")
        logWarning("on/off unrecognized, assuming off");
    // The height is only checked: the window fits itself to its text.
    if (!readNumber(words, kTallestWindow, "window height missing", "window height out of range"))
        return step;

    step.textKey = words.next();
    step.picture = words.next();
    // The closing line is read only after a good opening line. If that failed, the main loop comes
    // upon the closing line and passes over it, as it does not begin with "tutorial".
    if (readConditions(file, "open", "opening", step.open) &&
        readConditions(file, "close", "closing", step.close))
        step.state = TutorialStep::State::Waiting;
    return step;
}

} // namespace

void TutorialStep::rewind()
{
    // setDone drops the deadline too, so a timeout starts over. The remembered train stays.
    open.setDone(0);
    close.setDone(0);
    // This holds for a step that was off as well. One with an empty opening list still never
    // opens.
    state = State::Waiting;
}

std::optional<std::vector<TutorialStep>> loadTutorialScript(std::string_view fileName)
{
    File file(fileName);
    if (!file)
        return std::nullopt;

    std::vector<TutorialStep> steps;
    while (const auto line = file.readLine(kLineBufferSize)) {
        Words words(*line);
        if (words.next() != "tutorial")
            continue;
        if (const auto id = readNumber(words, kMostSteps - 1, "id unrecognized", "id out of range")) {
            // With an id of 3, an empty vector grows to four steps, of which 0 to 2 are off. max
            // keeps a lower id that comes later from cutting steps away, and an id that comes
            // twice keeps its last step.
            steps.resize(std::max<std::size_t>(steps.size(), *id + 1));
            steps[*id] = readStep(words, file);
        }
    }
    return steps;
}

} // namespace ferrovane
