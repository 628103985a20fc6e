#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/sequence/TimedSequence.h"

#include <cstdint>

namespace platform {
class GameObject;
}

namespace game {

// The two café zones: their offer, purchase and bought look, and the people-and-cake scene after
// a sale.
//
// A zone's children, by index: 0 and 2 stand while it is not bought, 1 is the purchase button
// (its own child 0 lights up with the offer), 3 shows the offer, 4 and 5 the bought café (5 with
// the animator of the people-and-cake scene), 6 to 8 the people and the cake of that scene. A
// zone the scene does not wire is a scene without that café.
class IdleArcadeManager final : public platform::Component {
public:
    static constexpr int32_t ZONE1_PRICE = 100;
    static constexpr int32_t ZONE2_PRICE = 2000;
    static constexpr const char* BUY_ZONE1_KEY = "BuyZone1";
    static constexpr const char* BUY_ZONE2_KEY = "BuyZone2";

    static IdleArcadeManager* instance(platform::World& world);

    platform::Ref<platform::GameObject> zone1;
    platform::Ref<platform::GameObject> zone2;
    int32_t _buyZone1 = 0;
    int32_t _buyZone2 = 0;

    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;

    // Reads the bought zones from the store and gives each its bought look.
    void UpdateInfoAboutZones();
    // Offers every zone the wallet can pay for; an offer is never withdrawn.
    void CheckMoneyForBuyZone();
    // The purchase buttons' clicks: buy the zone when the wallet holds its price.
    void PurchasedZone1();
    void PurchasedZone2();
    // Start the people-and-cake scene of a zone.
    void PeopleAndCakeZone1();
    void PeopleAndCakeZone2();
    platform::TimedSequence CorZone1();
    platform::TimedSequence CorZone2();

private:
    // The start state asks the world's café manager (the last one made) to read the zones back.
    void OnStartState();
    void Purchase(platform::Ref<platform::GameObject> zone, int32_t price, const char* key, int32_t& bought,
                  const char* logLine);
    int32_t WalletMoney();

    // The wallet as last read, and the store's revision then.
    int32_t _wallet = 0;
    uint64_t _walletRevision = UINT64_MAX;
};

} // namespace game
