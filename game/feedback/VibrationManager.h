#pragma once
#include "platform/scene/Component.h"

#include <string>

namespace game {

// Thirty authored haptic clips for the scene to play: controls and animation events bind ClipN,
// which plays the clip in qN. The clips are assets named by the scene builder.
class VibrationManager final : public platform::Component {
public:
    std::string q1;
    std::string q2;
    std::string q3;
    std::string q4;
    std::string q5;
    std::string q6;
    std::string q7;
    std::string q8;
    std::string q9;
    std::string q10;
    std::string q11;
    std::string q12;
    std::string q13;
    std::string q14;
    std::string q15;
    std::string q16;
    std::string q17;
    std::string q18;
    std::string q19;
    std::string q20;
    std::string q21;
    std::string q22;
    std::string q23;
    std::string q24;
    std::string q25;
    std::string q26;
    std::string q27;
    std::string q28;
    std::string q29;
    std::string q30;

    void Clip1();
    void Clip2();
    void Clip3();
    void Clip4();
    void Clip5();
    void Clip6();
    void Clip7();
    void Clip8();
    void Clip9();
    void Clip10();
    void Clip11();
    void Clip12();
    void Clip13();
    void Clip14();
    void Clip15();
    void Clip16();
    void Clip17();
    void Clip18();
    void Clip19();
    void Clip20();
    void Clip21();
    void Clip22();
    void Clip23();
    void Clip24();
    void Clip25();
    void Clip26();
    void Clip27();
    void Clip28();
    void Clip29();
    void Clip30();

private:
    void PlayClip(const std::string& clip);
};

} // namespace game
