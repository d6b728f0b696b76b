#pragma once

#include "game/app/background_ui.h"
#include "game/app/demo_player.h"
#include "game/app/screen.h"
#include "game/app/tutorial.h"
#include "game/app/widget_store.h"
#include "game/core/display_settings.h"
#include "game/core/key_actions.h"
#include "game/core/key_binder.h"
#include "game/core/level_catalog.h"
#include "game/core/music_player.h"
#include "game/core/quality.h"
#include "game/core/settings_file.h"
#include "game/core/ui_strings.h"
#include "game/core/volumes.h"
#include "game/environment/environment.h"

#include <functional>

namespace ferrovane {

/// The scene that runs behind the menus.
inline constexpr std::string_view kIntroPackage = "intro.pkg";

/// The application: it owns what outlasts a level, and runs the screens, the tweens and the music.
/// Between init and deinit it must not be destroyed.
class GameApp final : private CommandHandler, private EventListener, private EffectTarget {
public:
    /// Makes the screen that opens the game, once the background has slid in.
    using FirstScreenFactory = std::function<ScreenPtr(GameApp&)>;

    explicit GameApp(FirstScreenFactory makeFirstScreen);
    ~GameApp();

    /// Cannot fail: whatever file is missing leaves its defaults.
    void init();
    void applyGraphicsSettings() { quality_.applyGraphicsSettings(settings_); }
    /// False ends the module.
    bool frame();
    /// Only now are the player's files written.
    void deinit();

    void addEffect(std::unique_ptr<UiEffect> effect) { effects_.add(std::move(effect)); }
    void dropEffects(const EffectTarget& target) { effects_.drop(target); }

    /// Called after each package; the intro package starts the scene behind the menus.
    void onPackageLoaded(const std::string& name);
    /// Stops the scene behind the menus, if it is running. It must come before the world is released.
    void endScene();

    std::u16string uiString(std::string_view id) const { return uiStrings_.lookupUiString(id); }
    const std::u16string& playerName() const { return playerName_; }
    const std::string& wagonsetCode() const { return wagonsetCode_; }
    std::string trainPackage() const { return "trains_" + wagonsetCode_ + ".pkg"; }
    bool isMouseReversed() const;
    void setMouseReversed(bool on);

    SettingsFile& settings() { return settings_; }
    DisplaySettings& display() { return display_; }
    GraphicsQuality& quality() { return quality_; }
    Volumes& volumes() { return volumes_; }
    KeyActions& keyActions() { return keyActions_; }
    MusicPlayer& music() { return music_; }
    LevelCatalog& levels() { return levels_; }
    Environment& environment() { return environment_; }
    Tutorial& tutorial() { return tutorial_; }
    WidgetStore& widgets() { return widgets_; }
    /// It exists from the first frame on, and so for every screen.
    const BackgroundUi& background() const { return *background_; }
    /// Null before the first screen and after the last.
    Screen* currentScreen() const { return currentScreen_.get(); }

private:
    bool onCommand(const CommandArgs&) override { return false; }
    /// Runs the messages that are bound to keys.
    void onEvent(const HostEvent& event) override;
    void onEffectDone(UiElement& element, int tag) override;

    void keepFilesOfAnUnknownAccount();
    void initGameFeatures();
    void deinitGameFeatures();
    void buildUi();
    bool runScreens();
    void switchScreen();
    void closeScreen();
    float measureFrame();
    void startScene(const std::string& packageName);
    void updateScene(float dt);

    SettingsFile settings_;
    UiStringTable uiStrings_;
    KeyBinder keyBinder_;
    KeyActions keyActions_{keyBinder_.table(), settings_};
    DisplaySettings display_;
    GraphicsQuality quality_;
    Volumes volumes_{settings_};
    MusicPlayer music_;
    LevelCatalog levels_;
    Environment environment_;
    DemoPlayer demo_;
    Tutorial tutorial_{uiStrings_};

    std::u16string playerName_;
    std::string wagonsetCode_{kDefaultWagonset};
    CvarRecord* mouseReverse_ = nullptr;
    const HostTimer* timer_ = nullptr;
    double lastFrameTime_ = 0;
    bool inputEnabled_ = false;
    bool screensStarted_ = false;
    bool sceneRunning_ = false;
    std::optional<CommandRegistration> commands_;
    std::optional<ListenerRegistration> listening_;

    std::optional<BackgroundUi> background_;
    WidgetStore widgets_;
    EffectList effects_;
    FirstScreenFactory makeFirstScreen_;
    ScreenPtr currentScreen_;
};

/// The application, for as long as it exists. The module itself never reads this: it is how a program that
/// loads the module into its own process, such as the tests, reaches the application.
inline GameApp* currentApp = nullptr;

} // namespace ferrovane
