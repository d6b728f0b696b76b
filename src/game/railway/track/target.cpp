/*
 * Gives a station its icon and its loudspeaker, and answers which segments belong to it. The
 * segments must be added before initIcon, which takes its place from the first, and the name must
 * be set before initSound, which searches by it.
 */
#include "game/railway/track/target.h"

#include "base/asked_names.h"
#include "game/core/log.h"
#include "game/core/nodes.h"
#include "game/railway/icon_manager.h"
#include "game/railway/scene_parts.h"
#include "game/railway/track/rail_segment.h"

#include <algorithm>

namespace ferrovane {
namespace {

constexpr float kIconHeight = 500;
constexpr std::array kAnnouncements{askedSound("ambient/station_info1"), askedSound("ambient/station_info2"),
                                    askedSound("ambient/station_info3"), askedSound("ambient/station_info4")};

} // namespace

bool Target::hasSegment(const RailSegment* segment) const
{
    return std::ranges::find(segments_, segment) != segments_.end();
}

Vec4 Target::position() const
{
    return segments_.front()->midPoint();
}

void Target::initIcon(Colour32 colour)
{
    colour_ = colour;
    // The icon hangs 5 metres above the middle of the first segment.
    IconManager::instance().createIcon(IconType::Target, iconKeyOf(this), colour, worldRoot(),
                                       makeTranslation(position().xyz() + kUp * kIconHeight),
                                       kLevelIconStyle);
}

void Target::initSound()
{
    sound_ = objectOfNode<SoundSource>(findNode("sound:sound3d:" + name_));
    if (sound_)
        sound_->setOption(true);
}

void Target::announce()
{
    // A station without a loudspeaker ends here too, so announce may be called on it.
    if (!sound_ || sound_->isPlaying()) {
        logMessage(LogKind::SoundDebug, " no sound node or sound is playing");
        return;
    }
    // The remainder is 0 to 3, so it always picks one of the four announcements.
    restartSound(*sound_, kAnnouncements[sharedRandom.mtNext() % kAnnouncements.size()], false);
    logMessage(LogKind::SoundDebug, " sound found play");
}

} // namespace ferrovane
