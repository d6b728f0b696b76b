/*
 * Writes the least data that a game is given to run on, and drives a running game through its
 * interface as a player would. Controls are found by the caption on screen: the element tree is
 * searched afresh on each call, and a click goes to the centre of the control found. Between start
 * and stop, the onTick hook advances the game.
 */
#include "support/game_host.h"

#include "base/format.h"
#include "game/ui/label.h"

namespace ferrovane::test {
namespace {

std::string emptyPackage()
{
    std::string json =
        R"({"asset":{"version":"2.0"},"scenes":[{"nodes":[0]}],"nodes":[{"scale":[0.01,0.01,-0.01]}]})";
    // A chunk's length must be a multiple of 4, and spaces are the padding for JSON: 85 bytes
    // would grow to 88.
    json.resize((json.size() + 3) / 4 * 4, ' ');
    const auto word = [](std::size_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); };
    // The total counts the header of 12 bytes and the chunk's own 8, hence the 20.
    return "glTF" + word(2) + word(20 + json.size()) + word(json.size()) + "JSON" + json;
}

void findLabels(std::span<UiElement* const> elements, std::u16string_view text, std::vector<UiLabel*>& found)
{
    for (UiElement* element : elements) {
        // Skips the children too, so a visible label in a hidden parent is not found.
        if (!element->isVisible())
            continue;
        if (auto* label = dynamic_cast<UiLabel*>(element);
            label && label->text() == text && centreOf(*label).y > 0)
            found.push_back(label);
        findLabels(element->childElements(), text, found);
    }
}

std::vector<UiLabel*> labelsOnScreen(std::u16string_view text)
{
    std::vector<UiLabel*> found;
    findLabels(topLevelElements(), text, found);
    return found;
}

} // namespace

Vec2 centreOf(const UiElement& element)
{
    const Vec3 corner = element.getPosition();
    return element.toAbsolutePosition(
        {corner.x + element.getSize().x / 2, corner.y + element.getSize().y / 2});
}

void writeBareGame(const TempFolder& data, const std::vector<std::string>& levels)
{
    const auto writeScene = [&data](const std::string& name) {
        data.write(name + ".pkg", emptyPackage());
        data.writeSigned(name + ".dat", "");
    };
    std::string infos;
    for (const std::string& level : levels) {
        writeScene(level);
        infos += level + "=" + level + "\n";
    }
    // The intro has a scene but no line in the list of levels.
    writeScene("intro");
    data.write("trains_us.pkg", emptyPackage());
    data.writeSigned("train_subs.cfg", "");
    data.writeWide("pkg_infos.dat", infos);
    data.write("keys.sc",
               "bind w step_forward_down step_forward_up\nbind s step_backward_down step_backward_up\n");
}

void GameHost::start()
{
    game.init();
    game.start();
    ended_ = false;
    // Once a tick has returned 0, the short circuit keeps the game from being ticked again.
    onTick = [this] { ended_ = ended_ || game.tick() == 0; };
}

void GameHost::stop()
{
    // Clearing the hook first makes a second stop, or one without a start, do nothing.
    if (std::exchange(onTick, nullptr))
        game.deinit();
}

bool GameHost::shows(std::u16string_view text)
{
    return !labelsOnScreen(text).empty();
}

UiElement& GameHost::control(std::string_view captionId)
{
    // Only a label directly inside a control counts; with several of the same caption, the first
    // in tree order wins.
    for (const UiLabel* label : labelsOnScreen(app().uiString(captionId)))
        if (UiElement* owner = label->parentElement(); owner && owner->isControl())
            return *owner;
    throw std::runtime_error("no control on screen reads " + std::string(captionId));
}

void GameHost::click(Vec2 point)
{
    play(formatString("move %f %f\nkey mbtn_0", point.x, point.y));
}

void GameHost::click(std::string_view captionId)
{
    click(centreOf(control(captionId)));
}

} // namespace ferrovane::test
