/*
 * Drives taps through a world that holds a main camera and checks which object takes the press
 * when screen canvases, world-space canvases and box colliders lie under the same screen point.
 * Scene objects mostly stand on the z axis, so the ray through the screen centre meets them in
 * order of their z. A tap is a press and a release with a world step after each, and the
 * listeners' counters show whether it became a click. TargetAt then tells whether a button or a
 * blocker was found at that point.
 */
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Camera.h"
#include "tests/platform/ui/UiFixture.h"

using namespace uitest;

namespace {

// A camera at the origin looking along +z: the screen centre looks straight down the z axis.
class WorldPointer : public UiTest {
protected:
    void SetUp() override { world.CreateObject("Camera").AddComponent<Camera>().SetMain(); }

    // A box-collider button standing in the scene, like the café purchase buttons.
    Button& MakeSceneButton(const std::string& name, Vec3 position, int& clicks) {
        GameObject& object = world.CreateObject(name);
        object.GetTransform().SetPosition(position);
        BoxCollider& box = object.AddComponent<BoxCollider>();
        box.size = Vec3(2.0f);
        box.isTrigger = true;
        Button& button = object.AddComponent<Button>();
        // The listener holds a reference to the caller's counter, so the counter has to outlive
        // the last click on the button.
        button.AddClickListener([&clicks] { ++clicks; });
        return button;
    }

    // A world-space canvas of 4 x 4 units whose centre stands at `position`.
    GameObject& MakeWorldCanvas(const std::string& name, Vec3 position) {
        GameObject& canvas = MakeCanvas(name, 0, CanvasSpace::World);
        canvas.GetTransform().SetPosition(position);
        canvas.GetComponent<RectTransform>()->sizeDelta = {4.0f, 4.0f};
        return canvas;
    }
};

TEST_F(WorldPointer, SceneButtonIsPressedThroughTheCamera) {
    int clicks = 0;
    Button& button = MakeSceneButton("BuyZone1", {0, 0, 10}, clicks);
    Tap(ScreenCentre());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(world.Ui().TargetAt(ScreenCentre()).button, &button);
    EXPECT_FALSE(world.Ui().PressOverUi());

    // This is a plain screen point, not an offset from the centre: it lies 440 pixels left of and
    // 860 below (540, 960).
    Tap({100.0f, 100.0f}); // beside it
    EXPECT_EQ(clicks, 1);

    // The button itself stays enabled, so a count that remains at 1 shows that the press reaches
    // it only by way of the collider.
    button.GetGameObject().GetComponent<BoxCollider>()->SetEnabled(false);
    Tap(ScreenCentre());
    EXPECT_EQ(clicks, 1) << "no collider, nothing for the ray to meet";
}

TEST_F(WorldPointer, ButtonOnAParentOfTheColliderTakesThePress) {
    int clicks = 0;
    GameObject& zone = world.CreateObject("Zone");
    // The zone has the button but no collider, and its child has the collider but no button, so a
    // click needs the hit to be handed up the hierarchy.
    zone.AddComponent<Button>().AddClickListener([&clicks] { ++clicks; });
    GameObject& part = world.CreateObject("Part", &zone.GetTransform());
    part.GetTransform().SetPosition({0, 0, 10});
    part.AddComponent<BoxCollider>().size = Vec3(2.0f);
    Tap(ScreenCentre());
    EXPECT_EQ(clicks, 1);
}

TEST_F(WorldPointer, ScreenUiInFrontTakesThePressFirst) {
    int scene = 0;
    int screen = 0;
    MakeSceneButton("BuyZone1", {0, 0, 10}, scene);
    GameObject& canvas = MakeCanvas("Canvas");
    Button& overlay = MakeButton(canvas, "Start", {0, 0}, {200, 200}, screen);
    Tap(ScreenCentre());
    EXPECT_EQ(screen, 1);
    EXPECT_EQ(scene, 0);

    overlay.interactable = false; // an unclickable screen button lets the press through to the scene
    Tap(ScreenCentre());
    EXPECT_EQ(scene, 1);

    MakePanel(canvas, "Shop", {0, 0}, {1080, 1920}); // an open full-screen panel stops it
    Tap(ScreenCentre());
    EXPECT_EQ(scene, 1);
}

TEST_F(WorldPointer, NearestColliderStopsThePress) {
    int clicks = 0;
    MakeSceneButton("BuyZone1", {0, 0, 10}, clicks);
    GameObject& wall = world.CreateObject("Wall");
    wall.GetTransform().SetPosition({0, 0, 5});
    wall.AddComponent<BoxCollider>().size = Vec3(2.0f);
    Tap(ScreenCentre());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(world.Ui().TargetAt(ScreenCentre()).blocker, &wall);
}

TEST_F(WorldPointer, WorldCanvasButtonIsHitWhereTheRayMeetsItsPlane) {
    GameObject& canvas = MakeWorldCanvas("Label", {0, 0, 10});
    int clicks = 0;
    // The button spans x 0.5 to 1.5 and y -0.5 to 0.5 around the canvas centre: the ray at x = 0
    // misses it, while the point (1.0, 0.2) used below lies inside.
    MakeButton(canvas, "Offer", {1.0f, 0.0f}, {1.0f, 1.0f}, clicks);
    Tap(ScreenCentre()); // meets the canvas at its centre, beside the button
    EXPECT_EQ(clicks, 0);

    const Vec3 onButton =
        Camera::Main(world)->WorldToScreenPoint({1.0f, 0.2f, 10.0f}, world.Input().screenSize);
    Tap({onButton.x, onButton.y});
    EXPECT_EQ(clicks, 1);
}

TEST_F(WorldPointer, WorldCanvasElementsCountOnlyInFrontOfTheNearestCollider) {
    int clicks = 0;
    MakeSceneButton("BuyZone1", {0, 0, 10}, clicks);
    GameObject& behind = MakeWorldCanvas("FarBoard", {0, 0, 20});
    MakePanel(behind, "FarBackdrop", {0, 0}, {4, 4});
    Tap(ScreenCentre());
    EXPECT_EQ(clicks, 1) << "a backdrop behind the button does not stop the press";

    GameObject& before = MakeWorldCanvas("NearBoard", {0, 0, 5});
    MakePanel(before, "NearBackdrop", {0, 0}, {4, 4});
    Tap(ScreenCentre());
    EXPECT_EQ(clicks, 1);
    // The blocker is the panel's own object, not the canvas that carries it. At z = 5 it comes
    // before the button at z = 10, unlike the first board at z = 20.
    EXPECT_EQ(world.Ui().TargetAt(ScreenCentre()).blocker, world.Find("NearBackdrop"));
}

} // namespace
