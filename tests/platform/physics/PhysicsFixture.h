#pragma once
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform::testing {

// Writes every trigger notice its object hears into a shared log as "<receiver> <kind> <other>",
// kind one of enter / stay / exit. An optional hook runs after the entry is written.
class NoticeRecorder final : public Component {
public:
    explicit NoticeRecorder(std::vector<std::string>& log) : _log(&log) {}

    std::function<void(const std::string& kind, BoxCollider& other)> onNotice;

    void OnTriggerEnter(BoxCollider& other) override { Record("enter", other); }
    void OnTriggerStay(BoxCollider& other) override { Record("stay", other); }
    void OnTriggerExit(BoxCollider& other) override { Record("exit", other); }

private:
    void Record(const std::string& kind, BoxCollider& other) {
        _log->push_back(GetGameObject().name + " " + kind + " " + other.GetGameObject().name);
        if (onNotice) onNotice(kind, other);
    }
    std::vector<std::string>* _log;
};

struct BoxSetup {
    Vec3 position{0.0f};
    Vec3 size{1.0f};
    bool trigger = false;
    bool body = false;
    Transform* parent = nullptr;
};

// A world with helpers to place boxes, step the physics and read the notices back. Table tests
// make one per case; PhysicsFixture is the same as a test fixture.
class PhysicsScene {
public:
    PhysicsScene() : world(QuietServices()) {}
    virtual ~PhysicsScene() = default;

    static WorldServices QuietServices() {
        WorldServices services;
        services.echoLog = false;
        return services;
    }

    // An object with a box collider (and a rigidbody when asked) whose notices go to the log.
    GameObject& MakeBox(const std::string& name, const BoxSetup& setup) {
        GameObject& object = world.CreateObject(name, setup.parent);
        object.GetTransform().SetPosition(setup.position);
        BoxCollider& collider = object.AddComponent<BoxCollider>();
        collider.size = setup.size;
        collider.isTrigger = setup.trigger;
        if (setup.body) object.AddComponent<Rigidbody>();
        object.AddComponent<NoticeRecorder>(log);
        world.AwakePending();
        return object;
    }
    GameObject& Trigger(const std::string& name, Vec3 position, Vec3 size = Vec3(1.0f)) {
        return MakeBox(name, {position, size, true, false, nullptr});
    }
    GameObject& Mover(const std::string& name, Vec3 position, Vec3 size = Vec3(1.0f)) {
        return MakeBox(name, {position, size, false, true, nullptr});
    }

    static BoxCollider& ColliderOf(GameObject& object) { return *object.GetComponent<BoxCollider>(); }
    static NoticeRecorder& RecorderOf(GameObject& object) { return *object.GetComponent<NoticeRecorder>(); }

    // Physics steps only (the frame's other phases do not run).
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i)
            world.Physics().Step();
    }
    // The log since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(log);
        return taken;
    }

    std::vector<std::string> log;
    World world;
};

class PhysicsFixture : public PhysicsScene, public ::testing::Test {};

} // namespace platform::testing
