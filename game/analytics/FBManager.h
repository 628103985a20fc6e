#pragma once
#include "platform/analytics/SocialAnalytics.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace game {

// Starts the social analytics service and reports each completed level to it.
class FBManager final : public platform::Component {
public:
    static FBManager* instance(platform::World& world);

    void OnCreate() override;
    void OnLevelComplete(int32_t lvl);
    // The service's answer to starting it.
    void InitCallback();
    // The service's screens cover (false) or uncover (true) the game: the game pauses meanwhile.
    void OnVisibilityChanged(bool isGameShown);

private:
    // The parameters of the level event, kept from level to level: the event is sent as the run
    // crosses the finish line, and only its number changes.
    platform::SocialAnalytics::Parameters _levelParameters;
};

} // namespace game
