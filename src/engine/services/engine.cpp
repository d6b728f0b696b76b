/*
 * Joins the services into one host and drives them frame by frame. A frame lets time pass,
 * delivers input and events, ticks the module if one is connected, and then updates the UI, the
 * scene, the picture and the sound. Scene queries turn object handles into nodes and hand over
 * what they find. The mouse's settings go to and from a file; keepsPreferences_, decided on
 * loading, tells savePreferences whether it may replace that file, so loading has to come first.
 */
#include "engine/services/engine.h"

#include "base/player_files.h"
#include "base/text.h"
#include "base/text_lines.h"
#include "engine/scene/package.h"
#include "engine/scene/queries.h"
#include "engine/services/sound_source.h"

#include <fmt/core.h>

namespace ferrovane::engine {
namespace {

constexpr std::string_view kSensitivityKey = "mouse_sensitivity";
constexpr std::string_view kMouseReverse = "v_mouse_reverse";
/// Far more than either of its lines needs.
constexpr std::size_t kLongestPreference = 256;

} // namespace

// display_ defines its commands in console_ while it is being built, and files_ is given log_, so
// the order of these members in the class matters.
Engine::Engine(const EngineOptions& options)
    : gameFeatures_(options.gameFeatures), log_(options.logSink),
      files_(options.dataRoot, options.userFolder, log_),
      display_(console_, textures_, log_, options.windowSize)
{
    objects().define(ClassId::SoundSource, [this] { return std::make_shared<SoundSourceObject>(sounds_); });

    console_.registerCvar("sv_ambient_color", CvarRecord::ofColour({128, 128, 128, 255}));
    console_.registerCvar("sv_fog_color", CvarRecord::ofColour({242, 242, 242, 255}));
    console_.registerCvar("sv_fog_start", CvarRecord::ofFloat(1000));
    console_.registerCvar("sv_fog_end", CvarRecord::ofFloat(700000));
    console_.registerCvar("v_render_scene_mode", CvarRecord::ofInt(1));
}

void Engine::disconnect()
{
    // The module is unset last, so the registry still knows it while the objects it made are
    // destroyed.
    scene_.releaseUi();
    scene_.releaseWorld();
    scene_.registry().setModule(nullptr);
}

void Engine::loadPreferences()
{
    HostFile* file = files_.open(kEngineSettingsFile, FileMode::Read);
    // A file that is there but did not open must not be replaced. A missing one leaves the flag
    // false, so that a first run can save.
    keepsPreferences_ = !file && files_.exists(kEngineSettingsFile);
    if (!file)
        return;
    // Read as it comes from the disk, whatever its size, and in whichever common encoding it was saved.
    TextLines lines([file](std::span<std::byte> buffer) { return file->read(buffer); }, kLongestPreference);
    // A bad line is marked and the reading goes on, so the good lines around it still take effect.
    // Blank lines pass without a mark.
    while (const std::optional<std::u16string> line = lines.next()) {
        const Arguments words(narrowString(*line));
        if (words.count() > 0 && !takePreference(words))
            lines.markMalformed();
    }
    files_.close(file);
    if (lines.fault() == TextFault::None)
        return;

    // What could be read is used; the file's bytes are kept beside it before it is replaced.
    const std::optional<std::string> copy = files_.setAside(kEngineSettingsFile);
    keepsPreferences_ = !copy;
    const std::string said =
        fmt::format("engine settings '{}' {}; ", kEngineSettingsFile, describeTextFault(lines.fault()));
    if (copy)
        log_.write(said + fmt::format("it was copied to '{}'", *copy));
    else // what this run changes is thrown away
        log_.fail(said + "no copy of it could be made, so it stays, and this run's mouse settings will not "
                         "be saved");
}

bool Engine::takePreference(const Arguments& words)
{
    if (words.count() != 2)
        return false;
    if (words.text(0) == kSensitivityKey) {
        // A value that is no number changes nothing and answers false: "mouse_sensitivity fast"
        // keeps the present sensitivity and marks the file as malformed.
        const std::optional<float> sensitivity = words.floatArg(1);
        if (sensitivity)
            input_.setMouseSensitivity(*sensitivity);
        return sensitivity.has_value();
    }
    const std::optional<int> reverse = words.intArg(1);
    if (words.text(0) == kMouseReverse && reverse)
        console_.registerCvar(kMouseReverse, CvarRecord::ofInt(*reverse));
    return words.text(0) == kMouseReverse && reverse;
}

void Engine::savePreferences()
{
    if (keepsPreferences_)
        return;
    try {
        // All is made before the draft is opened: a fault on the way leaves the old file as it was.
        std::string text = fmt::format("{} {}\n", kSensitivityKey, input_.mouseSensitivity());
        if (const CvarRecord* reverse = console_.findCvar(kMouseReverse))
            text += fmt::format("{} {}\n", kMouseReverse, reverse->intValue);
        HostFile* file = files_.open(kEngineSettingsFile, FileMode::Write);
        if (!file)
            return;
        // These bytes go to a draft beside the file. Closing it puts the draft in the file's
        // place, and reports it if that fails.
        file->write(std::as_bytes(std::span(text)));
        files_.close(file);
    } catch (const std::exception& fault) {
        log_.failSaving(kEngineSettingsFile, fault.what());
    }
}

bool Engine::runFrame(double seconds)
{
    beginFrame(seconds);
    // A tick that answers 0 ends the frame here, before the UI, the picture and the sound. Without
    // a module the frame goes on.
    if (GameInterface* module = scene_.registry().module(); module && module->tick() == 0)
        return false;
    finishFrame();
    return true;
}

void Engine::beginFrame(double seconds)
{
    time_.advance(seconds);
    if (VideoDevice* video = display_.device())
        video->pollInput();
    // Comes before the events and the module's tick, so that both find the picture's present size.
    display_.refresh();
    events_.deliver();
}

void Engine::finishFrame()
{
    router_.update();
    scene_.runInstances(display_.aspect());
    if (VideoDevice* video = display_.device())
        video->render();
    if (audio_)
        audio_->mix();
    sounds_.sweep();
    scene_.registry().collectOrphans();
}

bool Engine::loadPackage(std::string_view name, int /*mode*/)
{
    const std::optional<std::string> bytes = files_.read(name);
    const std::optional<std::string> fault =
        bytes ? addPackage(scene_, *bytes) : "it is missing or unreadable";
    if (fault)
        log_.fail(fmt::format("package '{}' refused: {}", name, *fault));
    return !fault;
}

ObjectHandle Engine::findNode(std::string_view name, ObjectHandle root)
{
    return objects().lookupHandle(scene_.findNode(name, root));
}

PickResult Engine::pickRay(const PickRay& ray, ObjectHandle root)
{
    Node* top = objects().find<Node>(root);
    return top ? handOver(pickAll(*top, ray)) : PickResult{};
}

SceneQueryResult* Engine::queryScene(SceneQueryVisitor& visitor, ObjectHandle root)
{
    Node* top = objects().find<Node>(root);
    // A root that is no node gives an empty list, handed over like the result of a query without
    // hits.
    return handOver(top ? queryTriangles(*top, visitor) : std::vector<SceneQueryHit>{});
}

void Engine::setupLayer(DisplayLayer layer, ObjectHandle root, ObjectHandle camera, LayerOptions /*options*/)
{
    // Only the handles are kept. pick looks the root up anew at each call, and answers an empty
    // result if it is not found by then.
    scene_.layer(layer).root = root;
    scene_.layer(layer).camera = camera;
}

PickResult Engine::pick(DisplayLayer layer, Vec3 point)
{
    Node* root = objects().find<Node>(scene_.layer(layer).root);
    const std::optional<View> view = scene_.view(layer, display_.aspect());
    if (!root || !view)
        return {};

    // The ray depends on the picture's shape through the view's aspect; the point's z is not used.
    return handOver(pickAtPoint(*root, view->rayThrough({point.x, point.y})));
}

void Engine::runScript(std::string_view fileName)
{
    const std::optional<std::string> text = files_.read(fileName);
    if (!text) {
        log_.write(fmt::format("missing script '{}'", fileName));
        return;
    }
    // The whole text is in memory before the first line runs, and the lines run one after another
    // in the file's order.
    for (const std::string_view line : splitTokens("\n", *text))
        console_.execute(line);
}

CvarRecord& Engine::registerCvar(std::string_view name, const CvarRecord& initial)
{
    return console_.registerCvar(name, initial);
}

} // namespace ferrovane::engine
