/*
 * Builds the two cafés as object trees and hands them to the game's managers. BuildCafes describes
 * each café in a plan and passes it to Zone, which places the zone and calls the helpers one after
 * another. The order of those calls matters, since the zone's children are later found by index:
 * each object parented straight to the zone takes the next number. Pieces for later stages are
 * built at once but switched off, so a stage can be shown by switching objects rather than
 * creating them.
 */
#include "content/CafeBuilder.h"

#include "content/Looks.h"
#include "content/MainScene.h"
#include "game/Places.h"
#include "game/cafe/CafeDelivery.h"
#include "game/cafe/IdleArcadeManager.h"
#include "game/flow/GameManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "render/model/MeshNames.h"
#include "render/model/MotionNames.h"

namespace content {

using platform::GameObject;
using platform::Vec3;
using platform::Vec4;
using platform::World;

namespace {

// What differs between the two cafés; everything else about a zone is shared by the helpers. The
// spots are held by reference, so the array must outlive the plan, and its length of three is part
// of the type.
struct CafePlan {
    int number;
    const char* buttonName;
    int32_t price;
    Vec3 place;
    const Vec3 (&spots)[3]; // where the counter receives its cakes (world)
    Vec4 awning;
};

// The finish camera looks down steeply; signs lean back to face it.
constexpr float SIGN_LEAN = 50.0f;
// A zone's price over its fence, toward the track: the finish view shows it whole on the narrowest
// phones too (19.5:9).
const Vec3 PRICE_TAG_PLACE{-1.9f, 2.2f, 0.0f};

// Every sign of a zone goes through here, so they all share one size and one lean. The sign is
// returned so that the caller can switch it off.
GameObject& Sign(World& w, const std::string& name, GameObject& parent, const std::string& text, Vec3 at,
                 Vec4 pill, Vec4 ink) {
    GameObject& sign = WorldSign(w, name, &parent, text, at, {300.0f, 110.0f}, pill, ink);
    sign.GetTransform().SetLocalEulerAngles({SIGN_LEAN, 0.0f, 0.0f});
    return sign;
}

// The three pieces hang under one object, so the whole closed stand is a single child of the zone
// and disappears with one switch.
void Closed(World& w, GameObject& zone) {
    GameObject& closed = w.CreateObject("Closed", &zone.GetTransform());
    const platform::Material wood = Paint("fence", {0.86f, 0.66f, 0.44f, 1.0f});
    MeshPiece(w, "Fence", &closed, render::mesh::CUBE, {wood}, {-1.9f, 0.0f, 0.0f}, {0.15f, 0.9f, 4.2f});
    MeshPiece(w, "Barrier", &closed, render::mesh::OBSTACLE_STATIC,
              {Paint("barrier", colors::HAZARD), Paint("barrier stripes", colors::INK)}, {-1.9f, 0.0f, 0.0f},
              {0.3f, 0.5f, 3.2f});
    MeshPiece(w, "Plot", &closed, render::mesh::PLANE, {Paint("plot", {0.78f, 0.66f, 0.5f, 1.0f})},
              {0.5f, 0.0f, 0.0f}, {3.4f, 1.0f, 4.6f});
}

void PurchaseButton(World& w, GameObject& zone, const CafePlan& plan) {
    GameObject& button = w.CreateObject(plan.buttonName, &zone.GetTransform());
    button.GetTransform().SetLocalPosition({-0.6f, 0.0f, 0.0f});
    // The box is 1.2 high and centred at 0.6, so it spans the heights 0 to 1.2 above the button's
    // origin. As a trigger it detects without blocking the way.
    platform::BoxCollider& box = button.AddComponent<platform::BoxCollider>();
    box.isTrigger = true;
    box.size = {2.4f, 1.2f, 2.4f};
    box.center = {0.0f, 0.6f, 0.0f};
    // The button starts disabled: until something enables it, the zone is not for sale.
    button.AddComponent<platform::Button>().SetEnabled(false);
    // The light has to be created before the pad and the coin, because it is looked up as the
    // button's child 0. Its scale of 2.3 against the pad's 1.8 lets it show as a ring around the
    // pad.
    GameObject& light = MeshPiece(w, "OfferLight", &button, render::mesh::CYLINDER,
                                  {Glow("offer light", colors::GOLD)}, Vec3(0.0f), {2.3f, 0.06f, 2.3f});
    light.SetActive(false);
    MeshPiece(w, "Pad", &button, render::mesh::CYLINDER, {Paint("pad", {0.95f, 0.75f, 0.3f, 1.0f})},
              {0.0f, 0.0f, 0.0f}, {1.8f, 0.12f, 1.8f});
    MeshPiece(w, "PadCoin", &button, render::mesh::COIN, {Paint("pad coin", colors::GOLD)},
              {0.0f, 0.12f, 0.0f}, Vec3(1.4f));
}

// Builds the café under one parent, so booth, counters and sign appear together when that parent
// is activated.
GameObject& BoughtCafe(World& w, GameObject& zone, const CafePlan& plan) {
    GameObject& cafe = w.CreateObject("Cafe" + std::to_string(plan.number), &zone.GetTransform());
    GameObject& booth =
        MeshPiece(w, "Booth", &cafe, render::mesh::CAFE,
                  {Paint("cafe walls", {1.0f, 0.94f, 0.86f, 1.0f}), Paint("awning", plan.awning),
                   Paint("cafe counter", {0.78f, 0.55f, 0.38f, 1.0f})},
                  {1.1f, 0.0f, 0.0f}, Vec3(1.05f));
    // A quarter turn about the vertical axis; the guests get the same angle.
    booth.GetTransform().SetLocalEulerAngles({0.0f, -90.0f, 0.0f});
    booth.GetComponent<platform::MeshRenderer>()->castsShadow = true;
    // One counter under each spot, its top where a delivered cake stands.
    int i = 0;
    for (const Vec3& spot : plan.spots) {
        // Spots are world positions, while the counter is placed relative to the café. Subtracting
        // the zone's place is enough because neither the zone nor the café is turned or scaled
        // here: a spot at z 158 in the zone at z 157 gets a local z of 1.
        const Vec3 local = spot - plan.place;
        // The spot's height becomes the counter's vertical scale, with its foot at 0. This relies
        // on the zone's place having y 0, so that world and local heights agree.
        MeshPiece(w, "Counter" + std::to_string(++i), &cafe, render::mesh::COUNTER,
                  {Paint("counter", {0.95f, 0.6f, 0.7f, 1.0f}), Paint("counter top", colors::WHITE)},
                  {local.x, 0.0f, local.z}, {0.45f, spot.y, 0.9f});
    }
    // Over the booth's track side, so the finish view shows it whole (on 19.5:9 phones too).
    Sign(w, "CafeSign", cafe, "CAFE " + std::to_string(plan.number), {-1.95f, 3.1f, 0.0f}, plan.awning,
         colors::WHITE);
    // The café must start inactive, since its active flag is also what the deliveries go by.
    cafe.SetActive(false);
    return cafe;
}

// Adds four direct children to the zone in a fixed order: the display, two guests and their cake.
// Another object parented to the zone between them would shift the later indices.
void PeopleAndCake(World& w, GameObject& zone, const CafePlan& plan) {
    GameObject& display = w.CreateObject("Display", &zone.GetTransform());
    // The scene plays in front of the booth, on the track's side, where the finish camera sees it.
    display.GetTransform().SetLocalPosition({-0.3f, 0.0f, 2.3f});
    // The animator sits on the display itself, so the stand and the cake turn as one. It starts
    // disabled, separately from the active flag, so showing the display doesn't by itself start
    // the spin.
    platform::Animator& turn = display.AddComponent<platform::Animator>();
    turn.motion = std::string(render::motion::SPIN);
    turn.SetEnabled(false);
    MeshPiece(w, "Stand", &display, render::mesh::CYLINDER, {Paint("stand", colors::WHITE)}, Vec3(0.0f),
              {0.5f, 1.0f, 0.5f});
    MeshPiece(w, "ShowCake", &display, render::mesh::KING_CAKE,
              {Paint("show sponge", {0.98f, 0.76f, 0.5f, 1}), Paint("show icing", colors::WHITE),
               Glow("show crown", colors::GOLD)},
              {0.0f, 1.0f, 0.0f}, Vec3(0.8f));
    display.SetActive(false);

    const Vec4 shirts[] = {{0.35f, 0.6f, 1.0f, 1.0f}, {0.95f, 0.45f, 0.6f, 1.0f}};
    for (int g = 0; g < 2; ++g) {
        GameObject& guest =
            MeshPiece(w, "Guest" + std::to_string(g + 1), &zone, render::mesh::PERSON,
                      {Paint("guest clothes", shirts[g]), Paint("guest head", {1.0f, 0.86f, 0.72f, 1.0f})},
                      g == 0 ? Vec3(-0.4f, 0.0f, -1.9f) : Vec3(0.0f, 0.0f, -0.6f), Vec3(1.0f));
        guest.GetTransform().SetLocalEulerAngles({0.0f, -90.0f, 0.0f});
        guest.SetActive(false);
    }
    // The cake stands midway between the guests along the track: their z values of -1.9 and -0.6
    // average to -1.25. Its frosting takes the awning's colour, so it matches the café.
    GameObject& cake =
        MeshPiece(w, "GuestCake", &zone, render::mesh::CAKE_ROUND,
                  {Paint("guest sponge", {0.98f, 0.74f, 0.45f, 1}), Paint("guest frosting", plan.awning)},
                  {-0.3f, 0.9f, -1.25f}, Vec3(0.8f));
    cake.SetActive(false);
}

// Builds one zone with its nine children; the trailing numbers are their child indices. A new
// piece belongs inside one of these children or after the last one, or the lookups by index would
// reach the wrong object.
GameObject& Zone(World& w, GameObject& parent, const CafePlan& plan) {
    GameObject& zone = w.CreateObject("Zone" + std::to_string(plan.number), &parent.GetTransform());
    zone.GetTransform().SetPosition(plan.place);
    // The pulse is attached to the zone, so it moves all the children together once enabled.
    platform::Animator& offer = zone.AddComponent<platform::Animator>();
    offer.motion = std::string(render::motion::PULSE);
    offer.SetEnabled(false);

    const std::string price = "$" + std::to_string(plan.price);
    Closed(w, zone);                                                                              // 0
    PurchaseButton(w, zone, plan);                                                                // 1
    Sign(w, "PriceTag", zone, price, PRICE_TAG_PLACE, {0.5f, 0.46f, 0.56f, 1.0f}, colors::WHITE); // 2
    // The offer hangs 0.2 above the price tag's place, so the two nearly coincide and are meant to
    // be shown in turn: the tag starts visible, the offer hidden. A price of 50 reads "$50" on one
    // and "BUY $50" on the other.
    Sign(w, "Offer", zone, "BUY " + price, PRICE_TAG_PLACE + Vec3(0.0f, 0.2f, 0.0f), colors::GOLD,
         colors::INK)
        .SetActive(false);        // 3
    BoughtCafe(w, zone, plan);    // 4
    PeopleAndCake(w, zone, plan); // 5 to 8
    return zone;
}

} // namespace

// Needs parts.cafes and parts.gameManager to be set beforehand, as both are dereferenced without a
// check. It fills in cafeDelivery, zone1 and zone2 itself.
void BuildCafes(SceneParts& parts) {
    World& w = parts.world;
    GameObject& cafes = w.CreateObject("Cafes");
    parts.cafeDelivery = &cafes.AddComponent<game::CafeDelivery>();
    const CafePlan one{1,
                       controls::ZONE1,
                       game::IdleArcadeManager::ZONE1_PRICE,
                       CAFE1_PLACE,
                       game::places::CAFE_COUNTER_SPOTS[0],
                       {1.0f, 0.45f, 0.55f, 1.0f}};
    const CafePlan two{2,
                       controls::ZONE2,
                       game::IdleArcadeManager::ZONE2_PRICE,
                       CAFE2_PLACE,
                       game::places::CAFE_COUNTER_SPOTS[1],
                       {0.35f, 0.65f, 1.0f, 1.0f}};
    parts.zone1 = &Zone(w, cafes, one);
    parts.zone2 = &Zone(w, cafes, two);
    parts.cafes->zone1 = parts.zone1;
    parts.cafes->zone2 = parts.zone2;
    // A café opens for deliveries when the purchase of its zone shows the bought café.
    parts.gameManager->cafe1 = parts.zone1->Child(4);
    parts.gameManager->cafe2 = parts.zone2->Child(4);
}

} // namespace content
