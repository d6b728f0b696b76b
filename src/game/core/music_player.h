#pragma once

#include "host/sound.h"

namespace ferrovane {

/// Plays one piece at a time, and after each a track drawn by chance.
class MusicPlayer {
public:
    /// The tracks are "01.ogg", "02.ogg" and so on up to the first gap. None plays before they are counted.
    void countMusicTracks();
    /// In place of what is playing; once.
    void playMusic(std::string_view name, bool streamed);
    /// Once a frame: when the music has ended, starts another track than the last, if there is one.
    void update();

private:
    int drawTrack() const;

    SoundHandle handle_ = kNoSound;
    int trackCount_ = 0;
    int lastTrack_ = 0;
};

} // namespace ferrovane
