#pragma once
// The screen-space UI of the main scene on one canvas of 1080 x 1920 reference units: the start
// screen (title, level label, the start control, the shop button), the play screen (level label,
// the money of the level, the wallet with the coins' target), the win screen (glow, progress
// slider, claim button), the lose screen, the sell button, and the panel the money icons and the
// café prices fly over. The controls carry the names of content::controls.
#include "content/SceneParts.h"

#include <string>

namespace content {

// Where the money icons of a sale end, measured from the centre of the pop-up panel; the wallet
// counter stands there. The panel hangs from the top edge, so that is the HUD row's place on every
// aspect of the screen.
inline constexpr float WALLET_X = 442.0f;
inline constexpr float WALLET_Y = 830.0f;
// The HUD row: the money of the level at the left, the level label in the middle, the wallet at the
// right, their centres this far below the top edge of the screen.
inline constexpr float HUD_ROW_Y = -130.0f;

void BuildScreens(SceneParts& parts);
// The wallet as a pill at the right of the HUD row: a coin (child 0) and the amount, kept up to date by a
// MoneyView. Every screen that shows the wallet shows it at this one place.
platform::GameObject& WalletCounter(platform::World& world, const std::string& name,
                                    platform::GameObject& parent);
void BuildWinScreen(SceneParts& parts);
// The coin manager, pooling its coins under the wallet counter.
void BuildCoins(SceneParts& parts);
// Binds the controls to the operations they call (needs the player and the finish built).
void WireControls(SceneParts& parts);

} // namespace content
