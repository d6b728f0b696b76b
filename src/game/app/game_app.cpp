/*
 * Runs the application from start-up to shutdown as a state machine driven once a frame. After
 * init, the first frame builds the background and slides it in; the end of that slide arrives
 * through onEffectDone, which makes the first screen. From then on runScreens replaces a screen
 * that has stopped with its follower, and a frame that finds none left returns false. Loading the
 * intro package starts a scene that frame updates until endScene. During deinit the parts put
 * their state into settings_, which is written near the end.
 */
#include "game/app/game_app.h"

#include "base/path.h"
#include "base/player_files.h"
#include "game/app/cursor.h"
#include "game/core/guard.h"
#include "game/core/handles.h"
#include "game/core/log.h"
#include "game/core/user_files.h"
#include "game/environment/cvars.h"
#include "game/railway/level/level.h"
#include "game/railway/level/level_rules.h"
#include "game/railway/track/rail_network.h"
#include "game/ui/element.h"
#include "host/files.h"

namespace ferrovane {
namespace {

constexpr int kFirstSlideTag = 1;

void setUpDisplayLayers()
{
    HostEngine& engine = hostEngine();
    const PointerControl& pointer = engine.pointer();
    // Only the world clears the colour. The other two layers clear just the depth, so the picture
    // beneath them stays and cannot hide them.
    engine.setupLayer(DisplayLayer::World, kWorldRootHandle, kNullHandle,
                      {.clearsColour = true, .isLit = true, .clearsDepth = true});
    engine.setupLayer(DisplayLayer::Ui, handleOf(&pointer.uiRoot()), kNullHandle, {.clearsDepth = true});
    engine.setupLayer(DisplayLayer::Overlay, handleOf(&pointer.overlayRoot()), kNullHandle,
                      {.clearsDepth = true});
    engine.renderControl().setState(1);
    for (const DisplayLayer layer : {DisplayLayer::Ui, DisplayLayer::Overlay, DisplayLayer::World})
        engine.showLayer(layer, true);
    engine.activateLayers(1, 1);
}

void setTrainLights(float dayFraction, float fogFactor)
{
    RailNetwork::instance().setTrainLights(dayFraction, fogFactor);
}

} // namespace

GameApp::GameApp(FirstScreenFactory makeFirstScreen)
    : environment_(LevelRules::instance(), setTrainLights), makeFirstScreen_(std::move(makeFirstScreen))
{
    currentApp = this;
}

GameApp::~GameApp()
{
    currentApp = nullptr;
}

// Start-up and shutdown

void GameApp::init()
{
    timer_ = &host().timer();
    keyBinder_.registerKeyBinder();
    hostEngine().runScript("keys.sc");
    keepFilesOfAnUnknownAccount();
    settings_.load();
    uiStrings_.load();
    keyActions_.bindActionsFromSettings();
    environment_.registerEnvironmentCvars();
    commands_.emplace(static_cast<CommandHandler&>(*this));
    listening_.emplace(static_cast<EventListener&>(*this),
                       EventFilter{.rawInput = true, .keys = true, .widgets = true});
    setUpDisplayLayers();

    display_.listDisplayModes();
    // value_or evaluates its argument either way, so the strings must be loaded by now even when
    // the settings hold a name.
    playerName_ = settings_.getWideString("PLAYER NAME").value_or(uiString("IDR_DEMO_PLAYER"));
    display_.load(settings_);
    display_.openWindow();
    levels_.buildLevelCatalog(
        settings_.getSettingInt("UNLOCKED MAP").value_or(LevelCatalog::kNothingUnlocked));
    if (host().gameFeatures())
        initGameFeatures();
    mouseReverse_ = &hostEngine().registerCvar("v_mouse_reverse", CvarRecord::ofInt(0));
    // Set last: onEvent drops whatever arrives while init is still at work, though the listener is
    // registered well before.
    inputEnabled_ = true;
}

// Without the account's name the settings and the scores cannot be found. The run starts from the defaults
// and saves none of the player's files: saved under another name they would stray, and the tutorial's
// progress and the engine's settings saved alone would no longer match the rest.
void GameApp::keepFilesOfAnUnknownAccount()
{
    const std::string& fault = playersAccount().fault;
    if (fault.empty())
        return;
    logMessage(LogKind::Message,
               "%s the player's files: the account's name cannot be looked up (%s); this run starts from the "
               "default settings and saves none of them",
               kModuleLostAFile, fault.c_str());
    hostEngine().fileSystem().keepPlayersFiles();
}

void GameApp::initGameFeatures()
{
    host().sound().configure(5, 1);
    volumes_.setSoundVolume(volumes_.soundVolume());
    volumes_.setMusicVolume(volumes_.musicVolume());
    demo_.loadDemoScript();
    tutorial_.init();
}

void GameApp::deinit()
{
    // Each file is saved on its own: a fault on the way to one costs none of the others.
    if (host().gameFeatures())
        guarded([this] { deinitGameFeatures(); });
    // These only fill settings_; the save further down writes it, and so has to come after them.
    guarded([this] {
        display_.save(settings_);
        quality_.saveGraphicsSettings(settings_);
    });
    guarded([this] {
        closeScreen(); // a round that is under way may still submit its result
        endScene();
    });
    // Comes after the screen has closed, so that a result submitted on closing is in the file, and
    // before the catalog is cleared.
    guardedSave(levels_.scoresFileName(), [this] { levels_.saveScores(); });
    levels_.clear();
    keyBinder_.unregisterKeyBinder();
    guardedSave(settings_.name(), [this] { settings_.save(); });

    // Empty if no frame ever ran. The effects go before the background, since the opening slide
    // was given its window, and the engine's interface is released last.
    if (background_) {
        effects_.clear();
        widgets_.clear();
        background_.reset();
        hostEngine().releaseUi();
    }
    commands_.reset();
    listening_.reset();
    inputEnabled_ = false;
}

void GameApp::deinitGameFeatures()
{
    Volumes::silence();
    guardedSave(kTutorialStateFile, [this] { tutorial_.shutdown(); });
    demo_.resetDemo();
}

// The frame

bool GameApp::frame()
{
    if (!runScreens())
        return false;

    const float dt = measureFrame();
    if (currentScreen_)
        currentScreen_->update(dt);
    effects_.reportFinished(*this);
    effects_.advance(dt);
    music_.update();
    if (sceneRunning_)
        updateScene(dt);
    return true;
}

// exchange hands back the previous reading and stores the new one. Only the difference is narrowed
// to float. As lastFrameTime_ starts at 0, the first call returns the timer's whole reading.
float GameApp::measureFrame()
{
    const double now = timer_->now();
    return static_cast<float>(now - std::exchange(lastFrameTime_, now));
}

// The screens

bool GameApp::runScreens()
{
    if (!background_) {
        buildUi();
        return true;
    }
    if (currentScreen_ && !currentScreen_->isRunning())
        switchScreen();
    // Having no screen means two things: before the opening slide is done the module waits,
    // afterwards it ends.
    if (!currentScreen_)
        return !screensStarted_;
    if (!currentScreen_->isActive())
        currentScreen_->activate();
    return true;
}

void GameApp::buildUi()
{
    background_.emplace(BackgroundUi::build());
    addEffect(std::make_unique<SlideEffect>(Screen::kSlideSeconds, background_->window, kFirstSlideTag,
                                            BackgroundUi::kOutOfView, nullptr, Vec2{}));
    showCursor(kArrowCursor, CursorAnchor::TopLeft, true);
    hostEngine().pointer().setCursorVisible(true);
    hostEngine().pointer().setActive(true);
}

void GameApp::onEffectDone(UiElement& element, int tag)
{
    if (&element != &background_->window || tag != kFirstSlideTag)
        return;
    currentScreen_ = makeFirstScreen_(*this);
    screensStarted_ = true;
}

void GameApp::switchScreen()
{
    // The reference is taken first because next is handed the owning pointer itself. The
    // assignment comes last, as it may destroy what leaving refers to.
    Screen& leaving = *currentScreen_;
    ScreenPtr follower = leaving.next(currentScreen_);
    leaving.deactivate();
    currentScreen_ = std::move(follower);
    // A follower that is already active is being returned to and gets resume; a new one is left to
    // runScreens, which activates it in the same frame.
    if (currentScreen_ && currentScreen_->isActive())
        currentScreen_->resume();
}

void GameApp::closeScreen()
{
    // The screen goes even when its end fails half way, before the interface that it holds is released.
    if (const ScreenPtr closing = std::move(currentScreen_))
        closing->deactivate();
}

// Input

void GameApp::onEvent(const HostEvent& event)
{
    if (!inputEnabled_)
        return;
    const std::string message = keyBinder_.table().messageOf(event);
    // Handled here and not passed to the engine. With no screen and screensStarted_ set, the next
    // runScreens returns false, or the one after it if the background is still to be built.
    if (message == "quit") {
        closeScreen();
        screensStarted_ = true; // there is no first screen to wait for either
    } else if (!message.empty()) {
        hostEngine().execute(message);
    }
}

bool GameApp::isMouseReversed() const
{
    return isOn(mouseReverse_);
}

void GameApp::setMouseReversed(bool on)
{
    if (!mouseReverse_->setInt(on))
        mouseReverse_->setFloat(on);
}

// The scene behind the menus

void GameApp::onPackageLoaded(const std::string& name)
{
    logMessage(LogKind::Message, "I/TKV package '%s' loaded", name.c_str());
    tutorial_.onPackageLoaded(name);
    if (name == kIntroPackage)
        startScene(name);
}

void GameApp::startScene(const std::string& packageName)
{
    // Set before the loading, so that endScene still unloads when a step below throws.
    sceneRunning_ = true;
    hostEngine().prepareLevel();
    loadLevel(wagonsetCode_, packageName, SpawnMode::FreeRun, nullptr);
    environment_.setupLevelEnvironment(beforeFirstDot(packageName));
    demo_.restart();
}

void GameApp::updateScene(float dt)
{
    updateLevel();
    environment_.updateEnvironment();
    // Whole milliseconds: a frame of 1/60 s is 16.67 ms and counts as 16.
    demo_.demoStep(truncateToInt(dt * 1000));
}

void GameApp::endScene()
{
    // Clearing the flag as it is read makes a second call do nothing, so deinit may call this
    // after the scene has already ended.
    if (!std::exchange(sceneRunning_, false))
        return;
    demo_.forgetCamera();
    unloadLevel();
    environment_.stopRainEffects();
    environment_.stopSnowEffects();
}

} // namespace ferrovane
