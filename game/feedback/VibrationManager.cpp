/*
 * Passes a clip name held by the component to the haptics of its world. The numbered methods take
 * no argument, so a binding picks a clip by picking a method, and the name is read from the field
 * at the moment of the call. Nothing is remembered between calls, so they can come in any order.
 */
#include "game/feedback/VibrationManager.h"

#include "platform/feedback/Haptics.h"
#include "platform/scene/World.h"

namespace game {

// The one route to the haptics for all the numbered methods. The name goes on as it stands, with
// no check here.
void VibrationManager::PlayClip(const std::string& clip) {
    GetWorld().GetHaptics().PlayClip(clip);
}

// Method and field pair up by number, here and below, so renumbering one means renumbering the
// other.
void VibrationManager::Clip1() {
    PlayClip(q1);
}
void VibrationManager::Clip2() {
    PlayClip(q2);
}
void VibrationManager::Clip3() {
    PlayClip(q3);
}
void VibrationManager::Clip4() {
    PlayClip(q4);
}
void VibrationManager::Clip5() {
    PlayClip(q5);
}
void VibrationManager::Clip6() {
    PlayClip(q6);
}
void VibrationManager::Clip7() {
    PlayClip(q7);
}
void VibrationManager::Clip8() {
    PlayClip(q8);
}
void VibrationManager::Clip9() {
    PlayClip(q9);
}
void VibrationManager::Clip10() {
    PlayClip(q10);
}
void VibrationManager::Clip11() {
    PlayClip(q11);
}
void VibrationManager::Clip12() {
    PlayClip(q12);
}
void VibrationManager::Clip13() {
    PlayClip(q13);
}
void VibrationManager::Clip14() {
    PlayClip(q14);
}
void VibrationManager::Clip15() {
    PlayClip(q15);
}
void VibrationManager::Clip16() {
    PlayClip(q16);
}
void VibrationManager::Clip17() {
    PlayClip(q17);
}
void VibrationManager::Clip18() {
    PlayClip(q18);
}
void VibrationManager::Clip19() {
    PlayClip(q19);
}
void VibrationManager::Clip20() {
    PlayClip(q20);
}
void VibrationManager::Clip21() {
    PlayClip(q21);
}
void VibrationManager::Clip22() {
    PlayClip(q22);
}
void VibrationManager::Clip23() {
    PlayClip(q23);
}
void VibrationManager::Clip24() {
    PlayClip(q24);
}
void VibrationManager::Clip25() {
    PlayClip(q25);
}
void VibrationManager::Clip26() {
    PlayClip(q26);
}
void VibrationManager::Clip27() {
    PlayClip(q27);
}
void VibrationManager::Clip28() {
    PlayClip(q28);
}
void VibrationManager::Clip29() {
    PlayClip(q29);
}
void VibrationManager::Clip30() {
    PlayClip(q30);
}

} // namespace game
