// A headless run of a small level: the state moves from start to playing, the character steers
// toward the items, they join the stack, and the money of the level grows. Prints what happens.
#include "content/SmallScene.h"
#include "game/flow/GameManager.h"
#include "game/stack/Stacker.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"

#include <cstdio>
#include <string>

using namespace platform;

int main() {
    std::vector<content::ItemPlacement> items;
    for (int i = 0; i < 12; ++i) {
        const float x = (i / 3) % 2 == 0 ? -1.0f : 1.0f; // pairs of lanes the player has to steer to
        items.push_back({{x, 0.4f, 92.0f + 3.0f * static_cast<float>(i)}});
    }
    content::SmallScene scene({content::LevelTemplate("Demo level", items, 140.0f)});
    game::GameManager& gm = *scene.gameManager;
    game::Stacker& stacker = *scene.stacker;

    std::printf("level built: %s, player at z = %.1f\n", scene.levelLabel->text.c_str(),
                scene.player->GetTransform().Position().z);
    game::GameStatus last = gm.State;
    std::printf("state: %s\n", game::GameStatusName(last));
    scene.StepSeconds(0.5);

    std::printf("tap: start\n");
    gm.Playing();

    // Drag the finger toward the lane of the next item ahead.
    Pointer& pointer = scene.world.Input();
    Vec2 finger{540.0f, 600.0f};
    pointer.Down(finger);
    size_t stacked = 0;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        const Vec3 p = scene.player->GetTransform().Position();
        float wanted = p.x;
        for (const content::ItemPlacement& item : items) {
            if (item.position.z > p.z + 0.5f) {
                wanted = item.position.x;
                break;
            }
        }
        const float step = std::max(-10.0f, std::min(10.0f, (wanted - p.x) * 60.0f));
        finger.x += step;
        pointer.Move(finger);
        scene.Step();
        if (gm.State != last) {
            last = gm.State;
            std::printf("state: %s\n", game::GameStatusName(last));
        }
        if (scene.StackSize() != stacked) {
            stacked = scene.StackSize();
            std::printf("t=%5.2fs  stack %2zu  money of the level %3d  (player x %+.2f, z %.1f)\n",
                        scene.world.GetTime().time, stacked, game::Stacker::MoneyOnLevel(scene.world), p.x,
                        p.z);
        }
    }
    pointer.Up(finger);
    scene.Step();
    std::printf("run over: %zu items in the stack, money of the level %d\n", scene.StackSize(),
                game::Stacker::MoneyOnLevel(scene.world));
    (void)stacker;
    return scene.StackSize() > 0 ? 0 : 1;
}
