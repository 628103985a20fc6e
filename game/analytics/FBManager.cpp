/*
 * Brings up the social analytics service when the component is created and sends it an event for
 * each completed level. OnCreate activates a service that already runs, or starts it with two
 * callbacks: one leads to InitCallback, which activates it or logs the failure, the other to
 * OnVisibilityChanged, which stops and resumes game time. The component registers itself with the
 * world, where instance looks it up.
 */
#include "game/analytics/FBManager.h"

#include "platform/analytics/Analytics.h"
#include "platform/scene/World.h"

#include <string>

namespace game {

namespace {

platform::SocialAnalytics& Service(platform::World& world) {
    return world.GetAnalytics().Social();
}

} // namespace

FBManager* FBManager::instance(platform::World& world) {
    return world.Instances().Get<FBManager>();
}

namespace {
constexpr const char* LEVEL_NUMBER = "Level Number";
} // namespace

void FBManager::OnCreate() {
    // The event's one parameter has its entry from the start; each level's end only writes its value.
    _levelParameters.try_emplace(LEVEL_NUMBER);
    platform::SocialAnalytics& social = Service(GetWorld());
    if (social.IsInitialized()) {
        social.ActivateApp();
    } else {
        // The service may answer after this component is gone.
        const platform::Ref<FBManager> self(this);
        social.Init(
            [self] {
                if (FBManager* manager = self.Get()) manager->InitCallback();
            },
            [self](bool isGameShown) {
                if (FBManager* manager = self.Get()) manager->OnVisibilityChanged(isGameShown);
            });
    }
    // The callbacks above reach the component through self, so they do not depend on this
    // registration.
    GetWorld().Instances().Set(this);
}

void FBManager::InitCallback() {
    platform::SocialAnalytics& social = Service(GetWorld());
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    GetWorld().GetLog().Info("Failed to Initialize the " + std::string(social.Name()) + " SDK");
}

void FBManager::OnVisibilityChanged(bool isGameShown) {
    // Uncovering sets the scale to 1, whatever it was before the game was covered.
    GetWorld().GetTime().timeScale = isGameShown ? 1.0f : 0.0f;
}

void FBManager::OnLevelComplete(int32_t lvl) {
    _levelParameters[LEVEL_NUMBER] = std::to_string(lvl);
    Service(GetWorld()).LogAppEvent("Level Passed", std::nullopt, _levelParameters);
    GetWorld().GetLog().Info("Finish: " + std::to_string(lvl));
}

} // namespace game
