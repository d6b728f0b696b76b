/*
 * Plays the user for the UI tests: input is handed to the engine and a frame is run to have it
 * handled, while widget events gather in events_ until a test takes them. The static helpers read
 * what was drawn, going from an element to its quads and from a quad to its place, texture or
 * colour.
 */
#include "ui_test.h"

#include "base/format.h"

namespace ferrovane {
namespace {

const MaterialParam& paramOf(const SceneNode* quad, MaterialSlot slot)
{
    return meshOfNode(quad)->subset(0)->material()->constParam(slot);
}

} // namespace

UiTest::UiTest()
{
    resizePicture(1600, 1200);
}

void UiTest::resizePicture(int width, int height)
{
    engine.execute(formatString("wnd_resize %d %d 32 false", width, height));
}

void UiTest::frames(int count)
{
    for (int i = 0; i < count; ++i)
        frame();
}

void UiTest::move(Vec2 position)
{
    engine.input().movePointer(position);
    frame();
}

void UiTest::down(Key key)
{
    engine.input().press(key);
    frame();
}

void UiTest::up(Key key)
{
    engine.input().release(key);
    frame();
}

void UiTest::tap(Key key)
{
    // Press and release fall in separate frames, so a tap lasts two frames and a click three.
    down(key);
    up(key);
}

void UiTest::click(Vec2 position)
{
    move(position);
    tap(Key::MouseLeft);
}

void UiTest::type(std::u16string_view text)
{
    for (const char16_t character : text)
        engine.input().type(character);
    frame();
}

void UiTest::onEvent(const HostEvent& event)
{
    events_.push_back(event);
    if (onWidgetEvent)
        onWidgetEvent(event);
}

std::vector<HostEvent> UiTest::takeEvents()
{
    // Events still waiting in the engine reach onEvent here, so they belong to this call and not
    // to the next.
    engine.events().deliver();
    return std::exchange(events_, {});
}

std::vector<HostEventType> UiTest::takeEventsOf(const UiElement& element)
{
    std::vector<HostEventType> types;
    // Events of other elements are lost here, as takeEvents has already emptied the store.
    for (const HostEvent& event : takeEvents())
        if (isSameUiElement(event.source, &element))
            types.push_back(event.type);
    return types;
}

std::vector<int> UiTest::takeParams(HostEventType type)
{
    std::vector<int> params;
    for (const HostEvent& event : takeEvents())
        if (event.type == type)
            params.push_back(event.param);
    return params;
}

std::vector<const SceneNode*> UiTest::quadsOf(const UiElement& element)
{
    const SceneNode& rotation = *findNode("QX4_UI_TRANSFORM_ROT", handleOf(&element.node()));
    const auto& own = static_cast<const engine::Node&>(*rotation.child(rotation.childIndex("QX4_UI_DATA")));
    return {own.children().begin(), own.children().end()};
}

UiRect UiTest::rectOf(const SceneNode* quad)
{
    const BoundingBox box = transformBox(quad->worldMatrix(), meshOfNode(quad)->boundingBox());
    // The scene has its origin in the middle of the picture and y pointing up, so the top edge
    // comes from max.y: a box with min.x -700.5 and max.y 500.5 starts at (100, 100).
    return {box.min.x + 800.5f, 600.5f - box.max.y, box.max.x - box.min.x, box.max.y - box.min.y};
}

std::string UiTest::textureOf(const SceneNode* quad)
{
    return hostEngine().resourceNames().nameOf(paramOf(quad, MaterialSlot::Texture).textureRecord().id);
}

Colour32 UiTest::colourOf(const SceneNode* quad)
{
    return paramOf(quad, MaterialSlot::Colour).colour();
}

Colour32 UiTest::captionColourOf(const UiElement& control)
{
    // The first child is taken for the caption, so the control needs one that has a quad.
    return colourOf(quadsOf(*control.childElements().front()).front());
}

} // namespace ferrovane
