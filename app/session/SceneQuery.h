#pragma once
// Read-only questions about a world being played: what a player (or a script) can see of it.
#include <nlohmann/json.hpp>
#include <string>
#include <typeinfo>
#include <vector>

namespace platform {
class Button;
class GameObject;
class Store;
class World;
} // namespace platform

namespace app::query {

// The button of the object with that name (on the object or below it); nullptr when there is none.
platform::Button* FindButton(platform::World& world, const std::string& name);

// The look of a stacked item as the stack shows it: its stage and its toppings.
nlohmann::json ItemLook(const platform::GameObject& item);

// The state a player sees: the game state, the level, the money of the level and its finish
// figures, the wallet, the stack, the player's position, the bought zones, the shown screens and
// the buttons that can be pressed now.
nlohmann::json State(platform::World& world);

// One object: active flags, tag, world position and scale, component names.
nlohmann::json Object(const platform::GameObject& object);

// Every key of the store with its value.
nlohmann::json StoreEntries(const platform::Store& store);

// Names of the buttons that a click would reach now (shown, enabled, interactable, not covered).
std::vector<std::string> PressableButtons(platform::World& world);

// A component's class name without its namespace ("Stacker").
std::string ComponentName(const std::type_info& type);

} // namespace app::query
