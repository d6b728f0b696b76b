/*
 * Swaps the loaded world for the queued packages while a bar shows the progress. After the slide
 * in, update drives the phases once per call: Ready starts a package, Loading polls the host until
 * that package is done and goes back to Ready, and with none left the window slides out. The end
 * of that slide sets the exit code, and next hands over the follower. Packages therefore have to
 * be added before the screen gets that far.
 */
#include "game/screens/loading_screen.h"

#include "base/asked_names.h"
#include "base/level_title.h"
#include "game/app/cursor.h"
#include "game/app/game_app.h"
#include "game/environment/particles/affectors.h"
#include "game/screens/menu_window.h"
#include "game/ui/image.h"
#include "game/ui/progress_bar.h"

#include <array>

namespace ferrovane {
namespace {

enum Tag { SlidIn = 1, SlidOut };

constexpr int kFinished = 1;
constexpr Vec2 kHidden{0, -120};
constexpr std::array kPictures{
    askedTexture("ui/loading_bgr1"), askedTexture("ui/loading_bgr2"), askedTexture("ui/loading_bgr3"),
    askedTexture("ui/loading_bgr4"), askedTexture("ui/loading_bgr5"), askedTexture("ui/loading_bgr6"),
    askedTexture("ui/loading_bgr7"), askedTexture("ui/loading_bgr8"), askedTexture("ui/loading_bgr9"),
};
constexpr auto kPictureCount = static_cast<unsigned>(kPictures.size());
constexpr float kFadeOutSeconds = 0.5f;
constexpr float kFadeInSeconds = 2;

/// Gravity and a gusty wind for every particle of the scene. An affector pushes along its Z axis.
void addWorldForces()
{
    // Half a turn about the Y axis, so the wind pushes towards negative Z.
    constexpr Matrix4 kTurnedRound = makeBasisMatrix({-1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    constexpr Spread kGustStrength{400, 200};
    constexpr Spread kGustSeconds{40, 10};

    GravityDragAffector& pull = createGravityDragAffector(nullptr, ObjectLayer::Level);
    pull.setPlacement(kPointingDown);
    WindAffector& wind = createWindAffector(nullptr, ObjectLayer::Level);
    wind.setPlacement(kTurnedRound);
    wind.setGusts(kGustStrength, kGustSeconds);
    addGlobalAffector(pull);
    addGlobalAffector(wind);
}

} // namespace

struct LoadingScreen::Widgets {
    explicit Widgets(GameApp& app) : window(app, u"Loading") {}

    MenuWindow window;
    UiLabel& title = window.addLabel(
        "IDR_LOADING", {MenuWindow::kColumn, 18, kLoadingTitle.width, kLoadingTitle.height}, kTitleFont);
    UiProgressBar& bar =
        createProgressBar(u"Progress bar", {MenuWindow::kColumn, 58, 256, 53}, &window.element(),
                          {.frame = true, .percentage = true, .body = true});
    // Counted from 1. The 0 stands for no picture yet, so the first draw may give any of them.
    unsigned lastPicture = 0;
};

LoadingScreen::LoadingScreen(GameApp& app, std::u16string title, ScreenPtr follower)
    : Screen(app), title_(std::move(title)), follower_(std::move(follower))
{
}

void LoadingScreen::activate()
{
    widgets_ = &app().widgets().get<Widgets>(app());
    widgets_->window.element().setVisible(true);
    widgets_->title.setText(title_);
    widgets_->bar.setProgress(0);
    // The phase stays Waiting until this slide reports SlidIn, so no package starts before the
    // window is in place.
    slide(widgets_->window.element(), kHidden, {}, SlidIn);

    app().background().titleLabel.setText(app().uiString("IDR_LOADING"));
    showAnotherPicture();
    app().volumes().fadeOut(kFadeOutSeconds);
    showCursor(askedTexture("ui/cursors/clock"));
    Screen::activate();
}

void LoadingScreen::deactivate()
{
    app().volumes().fadeIn(kFadeInSeconds);
    showCursor(kArrowCursor);
    Screen::deactivate();
}

ScreenPtr LoadingScreen::next(ScreenPtr&)
{
    widgets_->window.element().setVisible(false);
    app().background().loadingPicture.setVisible(false);
    // The follower is moved out, so this can hand it over only once.
    return std::move(follower_);
}

void LoadingScreen::update(float dt)
{
    // Loading may block the host, so the slide and the fade come first.
    delayTimer_ += dt;
    // Loading needs both this delay and the SlidIn tag, whichever comes later.
    if (delayTimer_ < kSlideSeconds)
        return;

    if (phase_ == Phase::Loading) {
        followProgress();
    } else if (phase_ == Phase::Ready && packageIndex_ < packages_.size()) {
        // Only one package is started per update, and it is polled from the next update on.
        startNextPackage();
    } else if (phase_ == Phase::Ready) {
        // Leaving Ready before the slide keeps later updates from starting it again. Without any
        // packages this branch comes first, and the old world is never released.
        phase_ = Phase::Waiting;
        slide(widgets_->window.element(), {}, kHidden, SlidOut);
    }
}

void LoadingScreen::onEffectDone(UiElement&, int tag)
{
    if (tag == SlidIn)
        phase_ = Phase::Ready;
    else if (tag == SlidOut)
        setExitCode(kFinished);
}

void LoadingScreen::showAnotherPicture()
{
    const unsigned last = widgets_->lastPicture;
    // Draws until the number differs from the last one, so the same picture does not come twice
    // running. After picture 4, a draw of 21 gives 21 % 9 + 1 = 4 and is repeated, while 22 gives
    // 5, which is kPictures[4].
    while (widgets_->lastPicture == last)
        widgets_->lastPicture = sharedRandom.mtNext() % kPictureCount + 1;

    UiImage& picture = app().background().loadingPicture;
    picture.setVisible(true);
    picture.setImageTexture(kPictures[widgets_->lastPicture - 1]);
}

void LoadingScreen::releaseWorld()
{
    // The scene is ended and its camera, layer and global forces are taken away before the host is
    // told that loading begins.
    app().endScene();
    hostEngine().setLayerCamera(DisplayLayer::World, kNullHandle);
    hostEngine().showLayer(DisplayLayer::World, false);
    clearGlobalAffectors();
    hostEngine().beginLoading();
}

void LoadingScreen::startNextPackage()
{
    // Only the first package replaces the old world. Those after it are loaded on top of the ones
    // before.
    if (packageIndex_ == 0)
        releaseWorld();
    phase_ = Phase::Loading;
    // The index moves on as the package starts, so while it loads its own place is packageIndex_ -
    // 1.
    if (!hostEngine().loadPackage(packages_[packageIndex_++])) {
        // A package that cannot be loaded ends the run of the module. Waiting stops update from
        // polling it or starting another.
        moduleRunning = false;
        phase_ = Phase::Waiting;
    }
}

void LoadingScreen::followProgress()
{
    const int progress = hostEngine().loadProgress();
    // The finished mark is a value of its own and no share of the full progress, so it is turned
    // into 1 by hand.
    const bool finished = progress == HostEngine::kLoadFinished;
    const float share = finished ? 1 : static_cast<float>(progress) / HostEngine::kFullLoadProgress;
    // Each package fills an equal part of the bar. With two packages and the second half loaded,
    // this is (1 + 0.5) / 2 = 0.75.
    widgets_->bar.setProgress((static_cast<float>(packageIndex_ - 1) + share) /
                              static_cast<float>(packages_.size()));
    if (!finished)
        return;

    phase_ = Phase::Ready;
    app().onPackageLoaded(packages_[packageIndex_ - 1]);
    // releaseWorld cleared the global affectors, so the new world needs its forces set up again.
    addWorldForces();
}

} // namespace ferrovane
