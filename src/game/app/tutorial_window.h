#pragma once

#include "base/vector.h"

#include <string>

namespace ferrovane {

struct HostEvent;
struct TutorialStep;
class UiButton;
class UiCheckbox;
class UiElement;
class UiImage;
class UiLabel;
class UiStringTable;

/// The window that shows a step. A hidden one shows the next step too; one that was destroyed is built
/// anew where the player left it. The engine owns the widgets, so destroying this calls no host.
class TutorialWindow {
public:
    enum class Choice { None, Spot, Skip, SkipAll };

    explicit TutorialWindow(const UiStringTable& strings) : strings_(strings) {}

    void show(const TutorialStep& step);
    /// Replaces the step's text by its praise.
    void showWellDone(const TutorialStep& step);
    // Without a window these do nothing. Unlike destroy, hide is safe while one of its buttons is at work.
    void hide();
    void destroy();

    /// What the event asks for, when it is a click on one of the window's buttons.
    Choice choiceOf(const HostEvent& event) const;

private:
    void build();
    std::u16string bodyText(const std::string& id) const;

    const UiStringTable& strings_;
    Vec2 position_;
    /// Null without a window; the others are valid only with one.
    UiElement* window_ = nullptr;
    UiButton* spot_ = nullptr;
    UiButton* skip_ = nullptr;
    UiCheckbox* skipAll_ = nullptr;
    UiImage* picture_ = nullptr;
    UiLabel* headline_ = nullptr;
    UiLabel* body_ = nullptr;
};

} // namespace ferrovane
