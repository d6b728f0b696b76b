#pragma once

#include <string_view>

namespace ferrovane {

// The textures and sounds that the game asks its data root for by fixed names. A level's pictures, a
// wagon's motor sounds and what a preset or the tutorial names come from those files instead. The engine
// only logs a name that it cannot find and goes on, so the packer refuses sources that make none of these.
// A widget adds its state to a texture's name ("_fcs", "_dwn", "_ch"), and a skin its nine parts: both come
// from the same picture as the name listed here.

inline constexpr std::string_view kAskedTextures[] = {
    "ui/background",
    "ui/logo",
    "ui/divline",
    "ui/menu_backdrop",
    "ui/loading_bgr1",
    "ui/loading_bgr2",
    "ui/loading_bgr3",
    "ui/loading_bgr4",
    "ui/loading_bgr5",
    "ui/loading_bgr6",
    "ui/loading_bgr7",
    "ui/loading_bgr8",
    "ui/loading_bgr9",
    "ui/level_end",
    "ui/btn_left",
    "ui/btn_right",
    "ui/hud_score",
    "ui/hud_time",
    "ui/hud_traintable",
    "ui/hud_cell_bkg",
    "ui/hud_cell_track_bkg",
    "ui/hud_cell_type",
    "ui/hud_cell_station",
    "ui/hud_cell_state",
    "ui/map_camera",
    "ui/map_output_icon",
    "ui/map_target_icon",
    "ui/map_train",
    "ui/cursors/cursor",
    "ui/cursors/clock",
    "ui/cursors/move",
    "ui/cursors/rot",
    "ui/cursors/train",
    "ui/cursors/train_locked",
    "ui/cursors/junction",
    "ui/cursors/junction_oc",
    "ui/cursors/semaphore_red",
    "ui/cursors/semaphore_green",
    "ui/cursors/semaphore_locked",
    "ui/base/win_bgr",
    "ui/base/win_tbar",
    "ui/base/win_close",
    "ui/base/btn_bgr",
    "ui/base/checkbox",
    "ui/base/eb_cursor",
    "ui/base/prob_body",
    "ui/base/prob_bar",
    "ui/base/scrlb_bgr",
    "ui/base/scrlb_btn",
    "ui/base/scrlb_down",
    "ui/base/scrlb_up",
    "ptcl/smoke",
    "ptcl/cloud",
    "ptcl/rain1",
    "ptcl/rain2",
    "ptcl/snow",
    // Over a train: the digits of its countdown, and the markers of dangerous goods, of its exit and of its
    // next station, which the train set's package draws. On the train itself an exit's or a station's
    // marker shows its "_train" kind.
    "icons/0",
    "icons/1",
    "icons/2",
    "icons/3",
    "icons/4",
    "icons/5",
    "icons/6",
    "icons/7",
    "icons/8",
    "icons/9",
    "icons/bioh",
    "icons/exit",
    "icons/target",
    "icons/exit_train",
    "icons/target_train",
};

inline constexpr std::string_view kAskedSounds[] = {
    "ui/fcs",
    "ui/btn_click",
    "ui/btn_nextmap",
    "ui/btn_start_game",
    "train_state",
    "train_state_locked",
    "bioh_state",
    "train_ready",
    "target_done",
    "exit_done",
    "timeout_done",
    "biohazard",
    "ambient/switch1",
    "ambient/station_info1",
    "ambient/station_info2",
    "ambient/station_info3",
    "ambient/station_info4",
    "ambient/rain_light",
    "ambient/rain_heavy",
    "trains/semaphore_up",
    "trains/semaphore_down",
    "trains/crossing",
    "trains/gates_down",
    "trains/gates_up",
    // A sound source that is given a group but no file plays the group's sound.
    "groups/train_sound",
    "groups/wagon_tie_sound1",
    "groups/wagon_tie_sound2",
    "music/level_end",
    // The menus play the tunes from this one on, up to the first that is missing.
    "music/01",
};

namespace detail {

template <std::size_t Count>
consteval std::string_view listed(const std::string_view (&list)[Count], std::string_view name)
{
    for (const std::string_view entry : list)
        if (entry == name)
            return entry;
    throw "the name is missing from the list of what the game asks for";
}

} // namespace detail

/// The name of a texture that the game asks for, which fails to compile unless the list above has it.
consteval std::string_view askedTexture(std::string_view name)
{
    return detail::listed(kAskedTextures, name);
}

/// The name of a sound that the game plays, which fails to compile unless the list above has it.
consteval std::string_view askedSound(std::string_view name)
{
    return detail::listed(kAskedSounds, name);
}

} // namespace ferrovane
