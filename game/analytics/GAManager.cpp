/*
 * Registers the component for instance to find, starts the progression analytics, and turns each
 * completed level into a Complete event. The same text goes to the service and the log: level 3
 * gives "Level: 3".
 */
#include "game/analytics/GAManager.h"

#include "platform/analytics/Analytics.h"
#include "platform/scene/World.h"

#include <string>

namespace game {

GAManager* GAManager::instance(platform::World& world) {
    return world.Instances().Get<GAManager>();
}

void GAManager::OnCreate() {
    GetWorld().Instances().Set(this);
    GetWorld().GetAnalytics().Progression().Initialize();
}

void GAManager::OnLevelComplete(int32_t _level) {
    const std::string progression = "Level: " + std::to_string(_level);
    GetWorld().GetAnalytics().Progression().AddProgressionEvent(platform::ProgressionStatus::Complete,
                                                                progression);
    GetWorld().GetLog().Info(progression);
}

} // namespace game
