#pragma once

#include "host/host.h"

#include <vector>

namespace ferrovane {

class SettingsFile;

/// The window that the player asks for.
struct WindowMode {
    static constexpr int kStandardWidth = 800;
    static constexpr int kStandardHeight = 600;

    int width = kStandardWidth;
    int height = kStandardHeight;
    bool lowColours = false;
    bool fullScreen = true;

    int bitsPerPixel() const { return lowColours ? 16 : 32; }
    bool matches(const DisplayMode& mode) const;
    /// What to try when the size is not on offer: takes the standard size, unless a side has it already.
    bool fallBackToStandardSize();

    friend bool operator==(const WindowMode&, const WindowMode&) = default;
};

/// The game's window, and the modes that the host offers for it.
class DisplaySettings {
public:
    void listDisplayModes();
    const std::vector<DisplayMode>& displayModes() const { return displayModes_; }

    void load(const SettingsFile& settings);
    void save(SettingsFile& settings) const;
    /// What the player chose, and what is stored.
    const WindowMode& window() const { return window_; }
    /// The mode that the game is in. The engine may have been told to open the first window otherwise, and
    /// that is not the player's choice until the player applies it.
    WindowMode current() const;

    /// In the loaded mode. Failing that at the standard size, then with fewer colours, then in any mode.
    void openWindow();
    void resizeWindow(const WindowMode& mode);

private:
    DisplayMode chooseMode();

    WindowMode window_;
    bool wasLoaded_ = false;
    std::vector<DisplayMode> displayModes_;
};

} // namespace ferrovane
