#pragma once

#include "game/core/registrations.h"
#include "game/ui/effects.h"

#include <memory>
#include <stdexcept>

namespace ferrovane {

class GameApp;
class Screen;

using ScreenPtr = std::unique_ptr<Screen>;

/// One link in the chain of the front end. GameApp runs one screen at a time, until that sets its exit code.
/// It then calls next and deactivate, destroys the screen unless the follower holds it, and activates the
/// follower, or resumes it when it is active already.
///
/// A screen hears key and widget events for as long as it exists, current or not. Its tweens die with it;
/// its widgets stay in the WidgetStore for the next screen of its kind.
class Screen : public EventListener, public EffectTarget {
public:
    static constexpr float kSlideSeconds = 0.5f;

    explicit Screen(GameApp& app);
    virtual ~Screen();

    bool isRunning() const { return exitCode_ == kRunning; }
    bool isActive() const { return active_; }
    virtual bool isMenuScreen() const { return true; }

    /// An override shows the widgets and calls this.
    virtual void activate() { active_ = true; }
    /// For a screen that was held, and so is still active, when it comes back. An override calls this.
    virtual void resume() { exitCode_ = kRunning; }
    /// An override leaves this call out when the screen is going to be held.
    virtual void deactivate() { active_ = false; }
    /// Null ends the module. `self` owns this screen: to be held, the screen moves it into its follower.
    virtual ScreenPtr next(ScreenPtr& self) = 0;
    virtual void update(float /*dt*/) {}

    void onEvent(const HostEvent&) override {}
    void onEffectDone(UiElement&, int /*tag*/) override {}

protected:
    static constexpr int kRunning = 0;

    GameApp& app() const { return app_; }
    int exitCode() const { return exitCode_; }
    void setExitCode(int code) { exitCode_ = code; }

    /// Takes the screen out of `self`, the owner that next was given, for a follower that is to hold it.
    template <typename Kind>
    static std::unique_ptr<Kind> releaseSelf(Kind& screen, ScreenPtr& self)
    {
        if (self.get() != &screen)
            throw std::logic_error("a screen can only hold on to a screen that it was handed");
        static_cast<void>(self.release());
        return std::unique_ptr<Kind>(&screen);
    }

    /// Moves the element in kSlideSeconds; onEffectDone then gets the tag.
    void slide(UiElement& element, Vec2 from, Vec2 to, int tag);
    // The background window comes down for the menus, and goes up out of the way for a level.
    void slideBackgroundIn(int tag);
    void slideBackgroundOut(int tag);
    bool isBackground(const UiElement& element) const;

private:
    GameApp& app_;
    ListenerRegistration listening_;
    bool active_ = false;
    int exitCode_ = kRunning;
};

/// The release of the escape key.
inline bool isEscape(const HostEvent& event)
{
    return event.type == HostEventType::KeyUp && event.key() == Key::Escape;
}

} // namespace ferrovane
