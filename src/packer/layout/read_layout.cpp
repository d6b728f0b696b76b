/*
 * Reads a level's layout file into a Layout and refuses what the game could not show or run.
 * readLayout fills it in a fixed order, because later parts look things up in earlier ones:
 * signals and platforms name tracks, their default sides depend on the view, and signals must keep
 * off the roads. Mistakes are reported through the TOML value they were found in.
 */
#include "packer/layout/read_layout.h"

#include "base/level_title.h"
#include "base/line_setting.h"
#include "base/text.h"
#include "packer/layout/check_track.h"
#include "packer/layout/ground.h"
#include "packer/layout/joints.h"
#include "packer/layout/read_landscape.h"
#include "packer/layout/read_track.h"
#include "packer/layout/read_values.h"
#include "packer/layout/title_font.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

namespace ferrovane::packer {

namespace {

View readView(const TomlValue& table)
{
    table.allowKeys({"from", "at"});
    const View view{readPointInSpace(table["from"]), readPoint(table["at"])};
    // The distance on the map also keeps the line of sight from being zero or vertical, which
    // cameraFrame relies on for its direction.
    if (view.from.y < 10 || planDistance(view.from, view.at) < 10)
        table.fail("the camera stands at least 10 m above and 10 m beside what it looks at");
    return view;
}

/// One, or the branches of points.
std::vector<std::size_t> segmentsNamed(const Layout& layout, const TomlValue& name)
{
    // Answers indices into layout.segments. The list is never empty, as an unknown name fails, so
    // callers may take its front.
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < layout.segments.size(); ++i)
        if (layout.segments[i].owner == name.text())
            found.push_back(i);
    if (found.empty())
        name.fail(fmt::format("there is no track '{}'", name.text()));
    return found;
}

/// The item's `side`, or else the one that faces the opening view (`wanted` 1) or lies away from it (-1).
float readSide(const TomlValue& item, const Layout& layout, Pose pose, float wanted)
{
    // 1 is left and -1 is right, the sign that Pose::moved takes for its sideways step.
    if (const auto side = item.find("side"))
        return side->choice({"left", "right"}) == 0 ? 1 : -1;
    return layout.view.sideOf(pose) * wanted;
}

/// Its post, and the arrow on the ground ahead of it, keep off track and roads.
bool standsClear(const Layout& layout, const Signal& signal)
{
    constexpr float kArrowHalfWidth = 2;
    constexpr float kArrowTip = 6;
    const Pose foot = signal.foot();
    // The foot needs 2 m of room around it, while the arrow's tip, 6 m ahead, is tested as a bare
    // point.
    return keepsOffWays(layout, foot.position, kArrowHalfWidth) &&
           keepsOffWays(layout, foot.moved(kArrowTip).position, 0);
}

/// On the side that the layout gives, or else on the one that faces the opening view where there is room.
void placeSignal(const TomlValue& item, const Layout& layout, Signal& signal)
{
    if (standsClear(layout, signal))
        return;
    // The other side is tried only where the side was a default. A side that the layout gives is
    // never swapped: it fails even if the other one has room.
    signal.side = -signal.side;
    if (item.find("side") || !standsClear(layout, signal))
        item.fail("the signal would stand on track or in a road on that side");
}

Signal readSignal(const TomlValue& item, const Layout& layout)
{
    item.allowKeys({"from", "to", "kind", "side"});
    const std::size_t from = segmentsNamed(layout, item["from"]).front();
    if (layout.segments[from].kind == Segment::Kind::Branch)
        item.fail("a train cannot wait on points, so no signal leads from them");

    // The target may be points with several branches. The first one that touches the starting
    // segment settles the joint, and the others are passed over.
    for (const std::size_t to : segmentsNamed(layout, item["to"])) {
        const auto end = endTowards(layout, from, to);
        if (!end)
            continue;
        const Pose joint = *poseOf(layout, *end);
        const auto kind = item.find("kind");
        // Without a kind the signal is a light; only "arm" makes this true.
        Signal signal{layout.segments[from].owner + '_' + layout.segments[to].owner,
                      kind && kind->choice({"light", "arm"}) == 1,
                      from,
                      to,
                      joint,
                      readSide(item, layout, joint, 1)};
        placeSignal(item, layout, signal);
        return signal;
    }
    item.fail(fmt::format("a signal between '{}' and '{}', which do not touch", item["from"].text(),
                          item["to"].text()));
}

void addSignal(const TomlValue& item, Layout& layout)
{
    Signal signal = readSignal(item, layout);
    // Places are compared and not names, because a signal from a to b and one from b to a have
    // different names at the same joint.
    for (const Signal& other : layout.signals)
        if (planDistance(other.joint.position, signal.joint.position) < 1)
            item.fail("this joint has a signal already, and the game keeps only one for both directions");
    layout.signals.push_back(std::move(signal));
}

Platform readPlatform(const TomlValue& item, const Layout& layout)
{
    constexpr float kShortestPlatform = 25;
    item.allowKeys({"line", "side"});
    const std::size_t index = segmentsNamed(layout, item["line"]).front();
    const Segment& segment = layout.segments[index];
    // With the 4 m that the overview map leaves out at both ends, the shortest platform still has
    // an edge of 17 m there.
    if (segment.kind != Segment::Kind::Plain || segment.length() < kShortestPlatform)
        item.fail(fmt::format("a platform needs a plain line of {} m or more", kShortestPlatform));
    // The side is judged at the middle of the line, since a curved one can face the view
    // differently at its ends. The -1 asks for the side away from the view.
    return {index, readSide(item, layout, segment.path.poseAt(segment.length() / 2), -1)};
}

/// The title is the level's name in the menus, on one line of each label that shows it.
void checkTitle(const TomlValue& value, const std::string& title)
{
    // The cast matters where char is signed: the bytes of letters beyond ASCII would be negative
    // there and pass for control characters.
    if (std::ranges::any_of(title, [](char c) { return static_cast<unsigned char>(c) < ' '; }))
        value.fail("a title is one line, without control characters");
    const std::u16string shown = decodeUtf8(title);
    const TitleFont& font = TitleFont::get();
    bool showsSomething = false;
    // takeCharacter shortens rest by the character it takes, which may be two UTF-16 units. The
    // difference in length to from is thus the character itself, for the message.
    for (std::u16string_view rest = shown; !rest.empty();) {
        const std::u16string_view from = rest;
        const char32_t character = takeCharacter(rest);
        const TitleFont::Glyph glyph = font.glyphOf(character);
        if (glyph == 0)
            value.fail(fmt::format("the game's font has no '{}' (U+{:04X}), and would show a box for it",
                                   encodeUtf8(from.substr(0, from.size() - rest.size())),
                                   static_cast<std::uint32_t>(character)));
        showsSomething |= font.hasInk(glyph);
    }
    // Reached by an empty title, for which the loop never runs, and by one of blanks alone, whose
    // glyphs have no ink.
    if (!showsSomething)
        value.fail("a title is the level's name in the level select, and this one shows none: give it one");
    // The width is rounded up in the message: 200.3 on a label of 200 is reported as 201, not as a
    // puzzling 200.
    for (const TitleLabel& label : kTitleLabels)
        if (const float width = font.widthOf(shown, label.height); width > label.width)
            value.fail(
                fmt::format("the title is {:.0f} wide in {}, and the label there that shows it is {:.0f} "
                            "wide: shorten it",
                            std::ceil(width), label.where, label.width));
}

} // namespace

Layout readLayout(const TomlValue& source)
{
    source.allowKeys({"title", "sky", "board", "view", "track", "signals", "platforms", "landscape"});
    const auto board = source["board"].items(2);
    // The file's stem is the level's name, and the names of its packed files are made from it. The
    // fields not given here start out empty and are filled below.
    Layout layout{source.place().file.stem().string(),
                  source["title"].text(),
                  {board[0].number(50, 600), board[1].number(50, 600)},
                  readView(source["view"])};
    checkTitle(source["title"], layout.title);

    // The track is checked before signals and platforms look up its segments and joints.
    readTrack(source["track"], layout);
    checkTrack(layout);
    // Signals find room beside the roads.
    layout.landscape = readLandscape(source.find("landscape").value_or(TomlValue::parse("", {})));
    // Each signal is stored before the next is read, so a second one at the same joint is noticed.
    for (const TomlValue& item : source.itemsOrNone("signals"))
        addSignal(item, layout);
    for (const TomlValue& item : source.itemsOrNone("platforms"))
        layout.platforms.push_back(readPlatform(item, layout));
    return layout;
}

} // namespace ferrovane::packer
