#pragma once

#include "game/ui/element.h"
#include "support/test_host.h"

#include <gmock/gmock.h>

namespace ferrovane {

/// A player at a picture of 1600 x 1200, whose every action goes through the engine and takes a frame.
class UiTest : public testing::Test, public test::TestHost, private EventListener {
public:
    /// Where a quad is drawn, in the UI's space.
    static UiRect rectOf(const SceneNode* quad);

protected:
    UiTest();

    void resizePicture(int width, int height);
    void frames(int count);
    void move(Vec2 position);
    void down(Key key);
    void up(Key key);
    void tap(Key key);
    void click(Vec2 position);
    void type(std::u16string_view text);

    // These three hand over the widget events since the last such call.
    std::vector<HostEvent> takeEvents();
    std::vector<HostEventType> takeEventsOf(const UiElement& element);
    std::vector<int> takeParams(HostEventType type);
    std::function<void(const HostEvent&)> onWidgetEvent;

    std::vector<std::string> labels()
    {
        std::vector<std::string> texts;
        for (const auto& shown : engine.text().textsOnScreen())
            texts.push_back(shown.text);
        return texts;
    }
    /// The element's own meshes, in the order in which they were made.
    static std::vector<const SceneNode*> quadsOf(const UiElement& element);
    static std::string textureOf(const SceneNode* quad);
    static Colour32 colourOf(const SceneNode* quad);
    static Colour32 captionColourOf(const UiElement& control);
    static Vec2 placeOf(const UiElement& element)
    {
        return {element.getPosition().x, element.getPosition().y};
    }

private:
    void onEvent(const HostEvent& event) override;

    std::vector<HostEvent> events_;
    ListenerRegistration registration_{*this, {.widgets = true}};
};

} // namespace ferrovane
