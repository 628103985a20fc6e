#pragma once
#include "platform/scene/World.h"
#include "platform/sequence/SequenceRunner.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sequencetest {

// Notes what the sequences and calls of a test did, with the frame each thing happened on.
class Probe final : public platform::Component {
public:
    std::vector<std::string> notes;
    std::vector<uint64_t> frames;

    uint64_t Frame() const { return GetWorld().GetTime().frameCount; }
    void Note(const std::string& what) { notes.push_back(what + "@" + std::to_string(Frame())); }
    void NoteFrame() { frames.push_back(Frame()); }
    void Ping() { Note("Ping"); }
};

// Runs an action once, from its Update (frame phase 4).
class UpdateHook final : public platform::Component {
public:
    std::function<void()> once;

    void Update() override {
        if (!once) return;
        auto action = std::move(once);
        once = nullptr;
        action();
    }
};

inline Probe& AddProbe(platform::World& world, const std::string& name,
                       platform::Transform* parent = nullptr) {
    Probe& probe = world.CreateObject(name, parent).AddComponent<Probe>();
    world.AwakePending();
    return probe;
}

inline void StepFrames(platform::World& world, int frames, double dt) {
    for (int i = 0; i < frames; ++i)
        world.Step(dt);
}

// Sequence bodies shared by the tests.

inline platform::TimedSequence NoteAfter(platform::Ref<Probe> probe, double seconds) {
    co_await platform::Wait(seconds);
    probe->NoteFrame();
}

inline platform::TimedSequence NoteEvery(platform::Ref<Probe> probe, int count, double seconds) {
    for (int i = 0; i < count; ++i) {
        co_await platform::Wait(seconds);
        probe->NoteFrame();
    }
}

// Runs until stopped; the token tells whether its frame was freed.
inline platform::TimedSequence NoteEachFrame(platform::Ref<Probe> probe,
                                             [[maybe_unused]] std::shared_ptr<int> token) {
    for (;;) {
        probe->NoteFrame();
        co_await platform::Wait(0);
    }
}

} // namespace sequencetest
