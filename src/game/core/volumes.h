#pragma once

#include "host/sound.h"

namespace ferrovane {

class SettingsFile;

/// The volumes of sounds and music, in percent. The settings hold them.
class Volumes {
public:
    static constexpr int kFull = 100;

    explicit Volumes(SettingsFile& settings) : settings_(settings) {}

    int soundVolume() const;
    int musicVolume() const;
    void setSoundVolume(int volume);
    void setMusicVolume(int volume);

    // These three act on both channels and leave the settings alone.
    void fadeOut(float seconds) const;
    void fadeIn(float seconds) const;
    static void silence();

private:
    SettingsFile& settings_;
};

} // namespace ferrovane
