/*
 * Keeps music going: update() does nothing while a piece sounds or no tracks are counted, and
 * otherwise draws a track and hands it to playMusic.
 */
#include "game/core/music_player.h"

#include "base/format.h"
#include "game/core/file.h"
#include "game/core/module.h"
#include "game/core/platform.h"

#include <algorithm>
#include <ctime>

namespace ferrovane {

void MusicPlayer::countMusicTracks()
{
    const std::vector<std::string> files = listFiles(dataRoot() + "sounds/music/*.ogg").names;
    while (std::ranges::count(files, formatString("%.2d.ogg", trackCount_ + 1)) > 0)
        ++trackCount_;
}

void MusicPlayer::playMusic(std::string_view name, bool streamed)
{
    HostSound& sound = host().sound();
    // Stopped and released first, because open overwrites the handle.
    if (handle_ != kNoSound) {
        sound.stop(handle_);
        sound.release(handle_);
    }
    sound.open(name, handle_, {.streamed = streamed});
    sound.start(handle_, false);
}

void MusicPlayer::update()
{
    if (trackCount_ == 0 || (handle_ != kNoSound && host().sound().isPlaying(handle_)))
        return;
    lastTrack_ = drawTrack();
    playMusic(formatString("music/%.2d", lastTrack_), true);
}

int MusicPlayer::drawTrack() const
{
    // Seeded outside the loop: seeding again within the same second would draw the same track for
    // ever. The count must not be zero here, which update() sees to.
    random15::srand(static_cast<std::uint32_t>(std::time(nullptr)));
    for (;;) {
        const int track = random15::rand() % trackCount_ + 1;
        if (track != lastTrack_ || trackCount_ == 1)
            return track;
    }
}

} // namespace ferrovane
