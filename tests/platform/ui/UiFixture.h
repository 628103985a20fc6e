#pragma once
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>
#include <string>

namespace uitest {

using namespace platform;

inline WorldServices QuietServices() {
    WorldServices services;
    services.echoLog = false;
    return services;
}

// A world with the default 1080 x 1920 screen, where one canvas unit is one pixel and the canvas
// centre is the screen point (540, 960).
class UiTest : public ::testing::Test {
protected:
    static constexpr double DT = 1.0 / 60.0;

    World world{QuietServices()};

    static Vec2 ScreenCentre() { return {540.0f, 960.0f}; }
    // A screen point given as an offset from the screen centre, at the default screen size.
    static Vec2 At(float x, float y) { return ScreenCentre() + Vec2(x, y); }

    GameObject& MakeCanvas(const std::string& name, int sortOrder = 0,
                           CanvasSpace space = CanvasSpace::Screen) {
        GameObject& object = world.CreateObject(name);
        object.AddComponent<RectTransform>();
        Canvas& canvas = object.AddComponent<Canvas>();
        canvas.sortOrder = sortOrder;
        canvas.space = space;
        return object;
    }

    // An element of the given size, centred at `centre` from its parent's centre.
    GameObject& MakeRect(GameObject& parent, const std::string& name, Vec2 centre, Vec2 size) {
        GameObject& object = world.CreateObject(name, &parent.GetTransform());
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.sizeDelta = size;
        rect.SetAnchoredPosition(centre);
        return object;
    }

    Image& MakePanel(GameObject& parent, const std::string& name, Vec2 centre, Vec2 size) {
        return MakeRect(parent, name, centre, size).AddComponent<Image>();
    }

    // A button with an image that counts its clicks.
    Button& MakeButton(GameObject& parent, const std::string& name, Vec2 centre, Vec2 size, int& clicks) {
        GameObject& object = MakeRect(parent, name, centre, size);
        object.AddComponent<Image>();
        Button& button = object.AddComponent<Button>();
        button.AddClickListener([&clicks] { ++clicks; });
        return button;
    }

    void Press(Vec2 p) {
        world.Input().Down(p);
        world.Step(DT);
    }
    void Release(Vec2 p) {
        world.Input().Up(p);
        world.Step(DT);
    }
    void Tap(Vec2 p) {
        Press(p);
        Release(p);
    }
};

} // namespace uitest
