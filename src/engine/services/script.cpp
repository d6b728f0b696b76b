/*
 * Plays a script of text lines against the engine, as a player's input and as checks on what is
 * shown. A step runs lines until one takes the frame, a wait is not over yet, or the input ends.
 * Verbs signal failure by throwing a runtime error, which either fails the run and stops the
 * script or, under "try", is just printed. Lines that start with no known verb go to the engine as
 * commands.
 */
#include "engine/services/script.h"

#include "engine/scene/mesh.h"
#include "engine/services/engine.h"

#include <fmt/core.h>
#include <malloc.h>

#include <algorithm>
#include <stdexcept>

#ifdef __SANITIZE_ADDRESS__
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace ferrovane::engine {
namespace {

// Word 0 is the verb, so a verb's first argument has index 1.
float numberAt(const Arguments& words, int index)
{
    if (const auto number = words.floatArg(index))
        return *number;
    throw std::runtime_error("a number is missing");
}

Key keyOf(const Arguments& words)
{
    if (const auto key = keyCodeOf(words.text(1).value_or("")))
        return *key;
    throw std::runtime_error("there is no such key");
}

/// All the words after the first, so that a text with blanks needs no quotes.
std::string restOf(const Arguments& words)
{
    if (words.count() < 2)
        throw std::runtime_error("its argument is missing");
    std::string rest;
    // The words are joined by one blank each, with none before the first.
    for (int i = 1; i < words.count(); ++i)
        rest.append(i > 1 ? " " : "").append(words.text(i).value_or(""));
    return rest;
}

/// The middle of the first mesh at or below the node.
std::optional<Vec3> meshCentre(Node& top)
{
    std::optional<Vec3> centre;
    top.forEachShown([&centre](const Node& node) {
        // The visit goes on after a match, so the check on centre is what keeps the first mesh.
        if (const MeshObject* mesh = node.carried<MeshObject>(); mesh && !centre)
            centre = transformPoint(node.worldMatrix(), mesh->boundingBox().centre());
    });
    return centre;
}

std::size_t heapBytesInUse()
{
#ifdef __SANITIZE_ADDRESS__
    // The sanitizer puts its own allocator in place of malloc, so mallinfo2 would not see these
    // blocks.
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 heap = mallinfo2();
    // Large blocks that malloc maps on their own are not part of uordblks, so hblkhd is added.
    return heap.uordblks + heap.hblkhd;
#endif
}

std::string describeCamera(Engine& engine)
{
    const std::optional<View> view = engine.scene().view(DisplayLayer::World, engine.display().aspect());
    if (!view)
        throw std::runtime_error("there is no camera");
    const Vec3 at = transformPoint(view->camera(), {});
    // The direction is taken over 1000 units so that it survives rounding to whole numbers:
    // without scaling in the camera's matrix, (0.707, 0, 0.707) prints as "707 0 707".
    const Vec3 ahead = transformPoint(view->camera(), {0, 0, 1000}) - at;
    return fmt::format("{:.0f} {:.0f} {:.0f} {:.0f} {:.0f} {:.0f}", at.x, at.y, at.z, ahead.x, ahead.y,
                       ahead.z);
}

std::string describeVariable(const CvarRecord* variable)
{
    if (variable && variable->type == CvarType::Int)
        return fmt::format("{}", variable->intValue);
    if (variable && variable->type == CvarType::Float)
        return fmt::format("{:g}", variable->floatValue);
    // Reached for an unknown name as well as for a variable that is neither an int nor a float.
    throw std::runtime_error("there is no such number to print");
}

/// Where the origin of each node on the path shows in the picture, in UI units: "train > tfm:wagon" is the
/// first "tfm:wagon" at or below each "train". "-" for one out of view, and "; " between them.
std::string describePlaces(Engine& engine, std::string_view path)
{
    constexpr std::string_view kStep = " > ";
    std::vector<std::string_view> names;
    for (std::size_t end = 0; end != std::string_view::npos; path.remove_prefix(end + kStep.size())) {
        end = path.find(kStep);
        names.push_back(path.substr(0, end));
        // Leaves before the loop's remove_prefix, where npos plus the step's length would wrap
        // round to 2. For "train > tfm:wagon" the first pass takes "train" and cuts 8 characters,
        // and the second takes the rest and ends here.
        if (end == std::string_view::npos)
            break;
    }
    const std::optional<View> view = engine.scene().view(DisplayLayer::World, engine.display().aspect());
    if (!view)
        throw std::runtime_error("there is no camera");

    std::string places;
    engine.scene().worldRoot().forEachShown([&](Node& top) {
        if (top.name() != names.front())
            return;
        Node* node = &top;
        // Each further name is looked for below the node found so far. One that is missing leaves
        // node null, which prints "-" just as a node out of view does.
        for (std::size_t i = 1; node && i < names.size(); ++i)
            node = node->find(names[i]);
        const std::optional<Vec2> point =
            node ? view->project(transformPoint(node->worldMatrix(), {})) : std::nullopt;
        places += places.empty() ? "" : "; ";
        // project gives fractions of the picture: (0.5, 0.25) prints as "800 300".
        places += point ? fmt::format("{:.0f} {:.0f}", point->x * kUiSize.x, point->y * kUiSize.y) : "-";
    });
    return places;
}

/// What a player sees or hears, but no label says.
std::string describe(Engine& engine, std::string_view name)
{
    if (name == "camera")
        return describeCamera(engine);
    if (constexpr std::string_view kPlaces = "places "; name.starts_with(kPlaces))
        return describePlaces(engine, name.substr(kPlaces.size()));
    if (name == "cursor")
        return engine.pointer().cursor().picture;
    if (const Vec3 mouse = engine.pointer().mousePosition(); name == "pointer")
        return fmt::format("{:.0f} {:.0f}", mouse.x, mouse.y);
    if (name == "volume")
        return fmt::format("{:.2f} {:.2f}", engine.sound().volume(SoundChannel::Sounds),
                           engine.sound().volume(SoundChannel::Music));
    if (const WindowMode& mode = engine.display().mode(); name == "window")
        return fmt::format("{}x{}x{} {}", mode.width, mode.height, mode.bitsPerPixel,
                           mode.fullScreen ? "full screen" : "windowed");
    // Variables come last, so one that shares a name with a case above cannot be printed.
    return describeVariable(engine.findCvar(name));
}

} // namespace

Script::Script(Engine& engine, std::string name, std::istream& input, std::ostream& output)
    : engine_(engine), name_(std::move(name)), input_(input), output_(output)
{
}

bool Script::step()
{
    // A key pressed by "key" is let go one step later and this step does nothing else, so the game
    // has a frame with the key down and one with it up before the next line runs.
    if (keyToRelease_) {
        engine_.input().release(*keyToRelease_);
        keyToRelease_.reset();
        return true;
    }
    // Half a frame of tolerance ends a wait at the frame nearest its time. Without it, a clock a
    // hair short of the target through rounding would cost one frame more. "wait" itself takes no
    // frame: it moves waitsUntil_, and this condition then stops the loop.
    while (engine_.timer().now() + Engine::kFrameTime / 2 >= waitsUntil_) {
        const std::optional<Line> line = readLine();
        if (!line)
            return false;
        try {
            // False means that the line took no frame, so the next one runs in the same step.
            if (run(line->text))
                return true;
        } catch (const std::runtime_error& fault) {
            // Other exceptions, such as one for memory running out, are not caught here and pass
            // to the caller.
            fail(*line, fault.what());
            return false;
        }
    }
    return true;
}

void Script::checkFinished()
{
    // Waits left over at the end are no fault. The first other line is reported, and fail then
    // makes readLine return nothing, which ends the loop.
    while (const std::optional<Line> line = readLine())
        if (Arguments(line->text).text(0) != "wait")
            fail(*line, "the game ended before it");
}

std::optional<Script::Line> Script::readLine()
{
    // What earlier lines printed must be out before getline can block, or a program that feeds the
    // script line by line could wait for it in vain.
    output_.flush();
    for (std::string text; !hasFailed_ && std::getline(input_, text);) {
        // Blank lines are counted too, so that a reported number matches the line in the script.
        ++linesRead_;
        if (Arguments(text).count() > 0)
            return Line{linesRead_, text};
    }
    return std::nullopt;
}

bool Script::run(std::string_view line)
{
    struct Verb {
        std::string_view name;
        void (Script::*run)(const Arguments&);
        // True for the verbs that act as the player, so that the game gets a frame to respond
        // before the next line.
        bool takesFrame;
    };
    static constexpr Verb kVerbs[] = {
        {"wait", &Script::wait, false},     {"move", &Script::move, true},
        {"aim", &Script::aim, true},        {"down", &Script::down, true},
        {"up", &Script::up, true},          {"key", &Script::key, true},
        {"wheel", &Script::wheel, true},    {"screenshot", &Script::screenshot, false},
        {"labels", &Script::labels, false}, {"expect", &Script::expect, false},
        {"point", &Script::point, true},    {"print", &Script::print, false},
        {"usage", &Script::usage, false},
    };

    const Arguments words(line);
    if (constexpr std::string_view kTry = "try "; line.starts_with(kTry))
        return attempt(line.substr(kTry.size()));
    for (const Verb& verb : kVerbs) {
        if (words.text(0) == verb.name) {
            (this->*verb.run)(words);
            return verb.takesFrame;
        }
    }
    engine_.execute(line);
    return false;
}

bool Script::attempt(std::string_view line)
{
    try {
        return run(line);
    } catch (const std::runtime_error& fault) {
        output_ << "failed: " << fault.what() << '\n';
        return false;
    }
}

void Script::fail(const Line& line, std::string_view reason)
{
    // Reads like "demo:12: 'aim door' failed: it is out of view", and makes the run itself fail.
    engine_.log().fail(fmt::format("{}:{}: '{}' failed: {}", name_, line.number, line.text, reason));
    hasFailed_ = true;
}

void Script::wait(const Arguments& words)
{
    // Counted from the present time, so "wait 0" lets the next line run at once.
    waitsUntil_ = engine_.timer().now() + numberAt(words, 1);
}

void Script::move(const Arguments& words)
{
    engine_.input().movePointer({numberAt(words, 1), numberAt(words, 2)});
}

void Script::aim(const Arguments& words)
{
    Scene& scene = engine_.scene();
    Node* node = scene.findNode(restOf(words));
    const std::optional<Vec3> centre = node ? meshCentre(*node) : std::nullopt;
    if (!centre)
        throw std::runtime_error("there is no such node with a mesh");

    const std::optional<View> view = scene.view(DisplayLayer::World, engine_.display().aspect());
    const std::optional<Vec2> point = view ? view->project(*centre) : std::nullopt;
    // A missing camera ends here too, since point is then empty as well.
    if (!point)
        throw std::runtime_error("it is out of view");
    engine_.input().movePointer({point->x * kUiSize.x, point->y * kUiSize.y});
}

void Script::point(const Arguments& words)
{
    const auto shown = engine_.text().textsOnScreen();
    // The whole text must match, while "expect" is content with a part of it. The list has its own
    // variable because label points into it.
    const auto label = std::ranges::find(shown, restOf(words), &Typesetter::ShownText::text);
    if (label == shown.end())
        throw std::runtime_error("no label on screen has just that text");
    engine_.input().movePointer(label->middle);
}

void Script::down(const Arguments& words)
{
    engine_.input().press(keyOf(words));
}

void Script::up(const Arguments& words)
{
    engine_.input().release(keyOf(words));
}

void Script::key(const Arguments& words)
{
    down(words);
    // Set after the press, so an unknown key throws first and leaves nothing to release.
    keyToRelease_ = keyOf(words);
}

void Script::wheel(const Arguments& words)
{
    engine_.input().turnWheel(numberAt(words, 1));
}

void Script::labels(const Arguments& /*words*/)
{
    for (const auto& [text, middle] : engine_.text().textsOnScreen())
        output_ << "label: " << text << '\n';
}

void Script::usage(const Arguments& /*words*/)
{
    output_ << fmt::format("usage: {} objects, {} bytes\n", engine_.scene().registry().objectCount(),
                           heapBytesInUse());
}

void Script::print(const Arguments& words)
{
    const std::string name = restOf(words);
    // Worked out before anything is written, so a name that cannot be described leaves no half
    // line in the output.
    const std::string value = describe(engine_, name);
    output_ << name << ": " << value << '\n';
}

void Script::expect(const Arguments& words)
{
    const std::string wanted = restOf(words);
    std::string shown;
    for (const auto& [text, middle] : engine_.text().textsOnScreen()) {
        // A part is enough: "expect New" passes when a label says "New Game". Failing that, the
        // message lists the labels that were shown.
        if (text.find(wanted) != std::string::npos)
            return;
        shown += fmt::format(" '{}'", text);
    }
    throw std::runtime_error("no label on screen holds that text; shown are" +
                             (shown.empty() ? " none" : shown));
}

void Script::screenshot(const Arguments& words)
{
    VideoDevice* video = engine_.display().device();
    // Both branches yield a fault text, so having no device fails the line in the same way as a
    // screenshot that did not work.
    if (const auto fault = video ? video->screenshot(restOf(words)) : "there is nothing to draw with")
        throw std::runtime_error(*fault);
}

} // namespace ferrovane::engine
