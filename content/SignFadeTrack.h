#pragma once
#include <cstddef>
#include <vector>

namespace platform {
class Camera;
class World;
} // namespace platform

namespace content {

class SignFade;

// The gates' signs of one world, in track order (by z), and the camera place they were last faded
// for. A sign's fade changes only while the following camera passes within a few metres of it, so
// a frame touches the signs whose fade can have changed since the last one: those between where the
// camera was and where it is now. Any other change (a sign joins or leaves, the camera stops or starts
// following, another camera becomes the main one) fades every sign once.
//
// Signs stand still along the track; each is placed once, when it joins.
class SignFadeTrack {
public:
    // Room for the signs of the longest level and the next one's, so that a level coming in
    // allocates nothing while the old one's signs are still there.
    static constexpr std::size_t SIGNS_RESERVED = 256;

    SignFadeTrack() { _signs.reserve(SIGNS_RESERVED); }

    void Join(SignFade& sign, float z);
    void Leave(SignFade& sign);
    // Faded once a frame, by the first sign on the track.
    bool Drives(const SignFade& sign) const { return !_signs.empty() && _signs.front().sign == &sign; }
    void Fade(platform::World& world);

private:
    struct Entry {
        SignFade* sign;
        float z;
    };
    void FadeAll(float cameraZ, bool following);
    void FadeBetween(float fromZ, float toZ, float cameraZ);

    std::vector<Entry> _signs; // by z, then by joining order
    const platform::Camera* _camera = nullptr;
    float _cameraZ = 0.0f;
    bool _following = false;
    bool _current = false; // every sign shows the fade for _camera, _cameraZ and _following
};

} // namespace content
