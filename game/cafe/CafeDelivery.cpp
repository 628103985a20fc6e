/*
 * Sells up to three items from the top of a stack to a café's counter. Deliver checks the stack's
 * size, and CountObjectsFor does the sale: it books and shows the price, takes the items off the
 * stack's list, then sends their transforms hopping to the counter. The list and the children of
 * the stack holder describe the same items, so both must run in the same order, lowest first.
 * Tables indexed by café and by number of cakes give the price, the pop-up and the spots.
 */
#include "game/cafe/CafeDelivery.h"

#include "game/Places.h"
#include "game/feedback/Effects.h"
#include "game/feedback/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/stack/StackableCube.h"
#include "game/stack/Stacker.h"
#include "platform/core/Assert.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace game {

using platform::Vec3;

namespace {

// ---------------------------------------------------------------- counter spots

struct CounterSpot {
    Vec3 target;
    float scale;
};

// The scale a delivered cake settles to, by its place among the k delivered, from the lowest up.
constexpr float COUNTER_SCALES[3] = {0.5293336f, 0.4737833f, 0.5876119f};

// The spot of the j-th of k delivered cakes, counted from the top item down. Café 1 fills its
// counter's spots from the first one with the lowest cake; café 2 gives its first spot to the top
// cake.
CounterSpot CounterSpotFor(int cafe, int k, int j) {
    // With k = 2 the top cake (j = 0) has fromBottom 1: it gets spot 1 at café 1 but spot 0 at
    // café 2, and COUNTER_SCALES[1] at both. The caller keeps j below k and k at most 3, so the
    // indices stay inside the tables.
    const int fromBottom = k - 1 - j;
    const int spot = cafe == 1 ? fromBottom : j;
    return {places::CAFE_COUNTER_SPOTS[cafe - 1][spot], COUNTER_SCALES[fromBottom]};
}

constexpr float HOP_HEIGHT = 2.0f;
constexpr int HOPS = 1;
constexpr float HOP_DURATION = 0.8f;
// Shorter than the hop, so the cake has its final size 0.1 seconds before it lands.
constexpr float SETTLE_SCALE_DURATION = 0.7f;

// The cube and the collider are both optional; an item without them still hops and scales. Leaving
// the holder at the end frees the item from the stack's further movement.
void SendToCounter(platform::Transform& item, const CounterSpot& spot) {
    platform::World& world = item.GetWorld();
    platform::GameObject& object = item.GetGameObject();
    if (auto* cube = object.GetComponent<StackableCube>()) cube->SetEnabled(false);
    world.Tweens().Jump(item, spot.target, HOP_HEIGHT, HOPS, HOP_DURATION, false);
    world.Tweens().Scale(item, Vec3(spot.scale), SETTLE_SCALE_DURATION);
    if (auto* box = object.GetComponent<platform::BoxCollider>()) box->SetEnabled(false);
    item.SetParent(nullptr, true);
}

// ---------------------------------------------------------------- price pop-ups

struct PricePopUp {
    // Each cake is worth 20 at café 1 and 40 at café 2, so three bring 60 or 120.
    int32_t amount;
    // A pointer to a member lets the table be constexpr while the template itself is read from the
    // live GameManager at each sale.
    platform::ObjectTemplate GameManager::*popUp;
    // The member's name again, for the assertion messages; it has to change together with popUp.
    const char* popUpName;
    Vec3 startPosition;
    float yTarget;
};

constexpr Vec3 CAFE1_POP_UP_START{306.0f, -236.0f, 0.0f};
constexpr Vec3 CAFE2_POP_UP_START{251.0f, 298.0f, 0.0f};
constexpr float CAFE1_POP_UP_Y = -476.0f;
constexpr float CAFE2_POP_UP_Y = -260.0f;
constexpr float POP_UP_X = -22.0f;
constexpr float POP_UP_SLIDE_DURATION = 0.5f;
constexpr float POP_UP_SCALE = 100.0f;
constexpr float POP_UP_HOLD_DURATION = 0.8f;
constexpr float POP_UP_SHRINK_DURATION = 0.2f;
// Both chains of tweens last one second (0.5 + 0.5 for the slides, 0.8 + 0.2 for hold and shrink),
// so the pop-up has shrunk to nothing long before it is destroyed.
constexpr float POP_UP_LIFETIME = 4.0f;

// By café and by the number k of cakes delivered.
constexpr PricePopUp PRICE_POP_UPS[2][3] = {
    {
        {20, &GameManager::moneyOnFinish1Cafe20, "moneyOnFinish1Cafe20", CAFE1_POP_UP_START, CAFE1_POP_UP_Y},
        {40, &GameManager::moneyOnFinish1Cafe40, "moneyOnFinish1Cafe40", CAFE1_POP_UP_START, CAFE1_POP_UP_Y},
        {60, &GameManager::moneyOnFinish1Cafe60, "moneyOnFinish1Cafe60", CAFE1_POP_UP_START, CAFE1_POP_UP_Y},
    },
    {
        {40, &GameManager::moneyOnFinish2Cafe40, "moneyOnFinish2Cafe40", CAFE2_POP_UP_START, CAFE2_POP_UP_Y},
        {80, &GameManager::moneyOnFinish2Cafe80, "moneyOnFinish2Cafe80", CAFE2_POP_UP_START, CAFE2_POP_UP_Y},
        {120, &GameManager::moneyOnFinish2Cafe120, "moneyOnFinish2Cafe120", CAFE2_POP_UP_START,
         CAFE2_POP_UP_Y},
    },
};

// The pop-up slides sideways, then down, holds its size and shrinks away as the slide ends.
void AnimatePricePopUp(platform::TweenManager& tweens, platform::RectTransform& rect, float yTarget) {
    tweens.AnchoredPositionX(rect, POP_UP_X, POP_UP_SLIDE_DURATION)
        .SetEase(platform::Ease::OutCubic)
        .OnComplete([&tweens, target = platform::Ref<platform::RectTransform>(rect), yTarget] {
            // The second slide starts only if the pop-up still exists; the Ref gives null once it
            // is gone.
            if (platform::RectTransform* r = target.Get())
                tweens.AnchoredPositionY(*r, yTarget, POP_UP_SLIDE_DURATION);
        });
    platform::Transform& t = rect.GetTransform();
    // The pop-up already has this scale when it gets here, so the tween changes nothing and serves
    // as the wait before the shrinking.
    tweens.Scale(t, Vec3(POP_UP_SCALE), POP_UP_HOLD_DURATION)
        .OnComplete([&tweens, target = platform::Ref<platform::Transform>(t)] {
            if (platform::Transform* shrinking = target.Get())
                tweens.Scale(*shrinking, Vec3(0.0f), POP_UP_SHRINK_DURATION);
        });
}

// The money is booked at once; the pop-up only shows it. The world needs a GameManager whose
// template for this price is set and makes an object with a RectTransform.
void ShowPricePopUp(Stacker& stacker, const PricePopUp& price) {
    stacker.AddMoneyOnLevel(price.amount);
    SoundManager::Sale(stacker.GetWorld());
    platform::World& world = stacker.GetWorld();
    GameManager* gm = GameManager::Instance(world);
    const platform::ObjectTemplate& recipe = gm->*price.popUp;
    BAKELINE_ASSERT(recipe.IsSet(), std::string("GameManager.") + price.popUpName + " is not set");
    platform::GameObject& popUp = world.Instantiate(recipe, gm->parentPanels.Get(), true);
    platform::Transform& t = popUp.GetTransform();
    // Place, turn and scale are set anew, so a pop-up starts the same however its template was
    // laid out.
    t.SetLocalPosition(price.startPosition);
    t.SetLocalRotation(platform::math::Identity());
    t.SetLocalScale(Vec3(POP_UP_SCALE));
    platform::RectTransform* rect = popUp.GetComponent<platform::RectTransform>();
    BAKELINE_ASSERT(rect != nullptr, std::string("GameManager.") + price.popUpName +
                                         " makes a pop-up without a RectTransform");
    AnimatePricePopUp(world.Tweens(), *rect, price.yTarget);
    world.Destroy(&popUp, POP_UP_LIFETIME);
}

} // namespace

// An empty stack, or one larger than LARGEST_DELIVERED_STACK, returns here quietly: nothing is
// sold or paid.
void CafeDelivery::Deliver(Stacker& stacker, int cafe) {
    const size_t n = stacker.Stacks().size();
    if (n < 1 || n > LARGEST_DELIVERED_STACK) return;
    CountObjectsFor(stacker, cafe, static_cast<int>(n));
}

// With n = 5, k is 3: entries 4, 3 and 2 leave the list, children 4, 3 and 2 go to the counter,
// and two items stay on the stack.
void CafeDelivery::CountObjectsFor(Stacker& stacker, int cafe, int n) {
    BAKELINE_ASSERT((cafe == 1 || cafe == 2) && n >= 1 && n <= LARGEST_DELIVERED_STACK,
                    "a café delivery is for café 1 or 2 and a stack of 1 to 18 items");
    std::vector<platform::Ref<IStackable>>& stacks = stacker.Stacks();
    BAKELINE_ASSERT(static_cast<int>(stacks.size()) == n,
                    "a café delivery for a stack of n items runs only on a stack of exactly n items");
    const int k = std::min(n, 3);
    AddTextForCake(stacker, cafe, k);
    // A plain removal: the items are not told, and the money of the level stays.
    for (int i = n - 1; i >= n - k; --i)
        stacks.erase(stacks.begin() + i);
    // From the top down, so that the lower items keep their child index while each leaves.
    for (int j = 0; j < k; ++j) {
        // Erasing from the list left the holder's children alone, so the index still counts from
        // the old size n. A missing child is skipped, though its price is already paid.
        if (platform::Transform* item = stacker.StackHolder()->Child(n - 1 - j))
            SendToCounter(*item, CounterSpotFor(cafe, k, j));
    }
}

void CafeDelivery::AddTextForCake(Stacker& stacker, int cafe, int k) {
    BAKELINE_ASSERT((cafe == 1 || cafe == 2) && k >= 1 && k <= 3,
                    "a price pop-up is for café 1 or 2 and 1 to 3 cakes");
    ShowPricePopUp(stacker, PRICE_POP_UPS[cafe - 1][k - 1]);
    // The effect plays once per sale at the café's first spot, however many cakes are sold.
    Effects::Sale(stacker.GetWorld(), places::CAFE_COUNTER_SPOTS[cafe - 1][0]);
}

} // namespace game
