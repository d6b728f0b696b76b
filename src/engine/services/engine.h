#pragma once

#include "engine/scene/scene.h"
#include "engine/services/arguments.h"
#include "engine/services/console.h"
#include "engine/services/display.h"
#include "engine/services/events.h"
#include "engine/services/files.h"
#include "engine/services/input.h"
#include "engine/services/log.h"
#include "engine/services/pointer.h"
#include "engine/services/sounds.h"
#include "engine/services/text/typesetter.h"
#include "engine/services/textures.h"
#include "engine/services/time.h"
#include "engine/services/ui_router.h"

#include <new>

namespace ferrovane::engine {

struct EngineOptions {
    std::filesystem::path dataRoot;
    std::filesystem::path userFolder;
    /// Overrides the first window's size and makes it windowed.
    std::optional<DisplayState> windowSize;
    bool gameFeatures = true;
    /// Standard error, unless given.
    Log::Sink logSink;
};

/// The host, whole but for a window and a sound device, which may be plugged in.
class Engine final : public Host, public HostEngine {
public:
    static constexpr double kFrameTime = 1.0 / 60;

    explicit Engine(const EngineOptions& options);
    ~Engine()
    {
        // Also while a fault unwinds the run: memory that has run out for good must not end it in a crash.
        try {
            disconnect();
        } catch (const std::bad_alloc&) {
        }
    }

    /// From now on the module makes its classes' objects and is ticked.
    void connect(GameInterface& module) { scene_.registry().setModule(&module); }
    /// Destroys every object. After this the module's library may be unloaded.
    void disconnect();
    void setAudioDevice(AudioDevice* device) { audio_ = device; }

    /// Keep the mouse's sensitivity and direction between runs. A file of them that is there but cannot be
    /// read is never replaced; a damaged one is copied aside first.
    void loadPreferences();
    void savePreferences();

    /// One whole frame of that length. False when the module wants to stop.
    bool runFrame(double seconds);
    /// What a frame does before the module's tick: time passes, and input and events are delivered.
    void beginFrame(double seconds);
    /// What it does after: UI elements, emitters and affectors, the picture and the sound.
    void finishFrame();

    Scene& scene() { return scene_; }
    Console& console() { return console_; }
    Events& events() { return events_; }
    Textures& textures() { return textures_; }

    // Host
    Log& log() override { return log_; }
    HostEngine& engine() override { return *this; }
    HostGraphics& graphics() override { return display_; }
    Input& input() override { return input_; }
    Sounds& sound() override { return sounds_; }
    Display& display() override { return display_; }
    bool gameFeatures() const override { return gameFeatures_; }
    std::string_view languageCode() const override { return "en"; }
    HostClock& clock() override { return time_; }
    Time& timer() override { return time_; }

    // HostEngine
    Registry& objects() override { return scene_.registry(); }
    RenderControl& renderControl() override { return display_; }
    Pointer& pointer() override { return pointer_; }
    Typesetter& text() override { return typesetter_; }
    ResourceNames& resourceNames() override { return scene_.names(); }
    void prepareLevel() override { scene_.prepareQueries(); }
    bool loadPackage(std::string_view name, int mode = 1) override;
    int loadProgress() override { return kLoadFinished; } // a package is read within loadPackage
    void beginLoading() override { scene_.releaseWorld(); }
    void releaseUi() override { scene_.releaseUi(); }
    Files& fileSystem(int /*index*/ = 1) override { return files_; }
    ObjectHandle findNode(std::string_view name, ObjectHandle root) override;
    PickResult pickRay(const PickRay& ray, ObjectHandle root) override;
    SceneQueryResult* queryScene(SceneQueryVisitor& visitor, ObjectHandle root) override;
    void deleteNode(ObjectHandle node, ObjectHandle /*unused*/ = {0, 0}) override { scene_.deleteNode(node); }
    void setupLayer(DisplayLayer layer, ObjectHandle root, ObjectHandle camera,
                    LayerOptions options) override;
    void showLayer(DisplayLayer layer, bool on) override { scene_.layer(layer).shown = on; }
    void activateLayers(int /*first*/, int /*second*/) override { scene_.activateLayers(); }
    void setLayerCamera(DisplayLayer layer, ObjectHandle camera) override
    {
        scene_.layer(layer).camera = camera;
    }
    PickResult pick(DisplayLayer layer, Vec3 point) override;
    void addListener(EventListener& listener, EventFilter filter) override
    {
        events_.addListener(listener, filter);
    }
    int addCommandHandler(CommandHandler& handler) override { return console_.addHandler(handler); }
    void removeListener(EventListener& listener) override { events_.removeListener(listener); }
    void removeCommandHandler(CommandHandler& handler) override { console_.removeHandler(handler); }
    void bindCommand(std::string_view name, int handlerId) override { console_.bind(name, handlerId); }
    void execute(std::string_view line) override { console_.execute(line); }
    void runScript(std::string_view fileName) override;
    CvarRecord& registerCvar(std::string_view name, const CvarRecord& initial) override;
    CvarRecord* findCvar(std::string_view name) override { return console_.findCvar(name); }
    void postEvent(const HostEvent& event) override { events_.post(event); }

private:
    /// Takes a line of the preferences' file; false when it is none that the file holds.
    bool takePreference(const Arguments& words);

    bool gameFeatures_;
    bool keepsPreferences_ = false;
    Log log_;
    Time time_;
    Files files_;
    Console console_{log_};
    Events events_;
    Textures textures_{files_, log_};
    Sounds sounds_{files_, time_, log_};
    Scene scene_;
    Display display_;
    Pointer pointer_{scene_, display_};
    Typesetter typesetter_{scene_, display_, textures_, log_};
    UiRouter router_{scene_, pointer_};
    Input input_{events_, pointer_, router_};
    AudioDevice* audio_ = nullptr;
};

} // namespace ferrovane::engine
