#include "PhysicsFixture.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>
#include <random>
#include <set>
#include <sstream>

namespace platform::testing {
namespace {

// Notes when its object is deactivated (its colliders' contacts end silently then).
class DeactivationWatcher final : public Component {
public:
    bool deactivated = false;
    void OnDisable() override { deactivated = true; }
};

using PairSet = std::set<std::pair<std::string, std::string>>;

std::pair<std::string, std::string> PairOf(const std::string& x, const std::string& y) {
    return x < y ? std::make_pair(x, y) : std::make_pair(y, x);
}

// How a random scene moves. The busy mix moves nearly everything on every frame. The level mix
// keeps most boxes of no moving body still for long stretches, so that they settle out of the
// per-step sweep, and changes them now and then in every way a collider can change: its place,
// centre, size, trigger flag, parent, activation and a rigidbody added above it. Some moving
// bodies stand still as long, as a level's items wait to be picked up, while the static boxes
// around them settle, change and settle again.
struct Mix {
    float stillShare = 0.0f;     // of the boxes made without a rigidbody
    bool reshape = false;        // centres, sizes, parents and rigidbodies change too
    float stillBodyShare = 0.0f; // of the boxes made with one
};

// A random scene in motion, run frame by frame and compared with a model of the contact rules
// that checks every pair of colliders: the sweep and the static index, the marks that tell the
// physics what changed, the body lookup through the hierarchy, the release and reuse of colliders
// and the enter / stay / exit bookkeeping must all agree with it on every step.
class ContactModel : public PhysicsScene {
public:
    explicit ContactModel(uint32_t seed, Mix mix = {}) : _rng(seed), _mix(mix) {}

    void Build(int count) {
        for (int i = 0; i < count; ++i)
            Spawn();
    }

    void Run(int frames) {
        for (int frame = 1; frame <= frames; ++frame) {
            Disturb(frame);
            // The model reads the scene as the physics step will: objects destroyed in this frame
            // are still there until the frame ends.
            const PairSet now = Expected();
            const Notices expected = ExpectedNotices(now);
            world.Step(PhysicsWorld::FIXED_DELTA_TIME);
            Check(frame, now, expected);
            if (::testing::Test::HasFatalFailure()) return;
            mostSettled = std::max(mostSettled, world.Physics().SettledCount());
            _last = now;
            Forget();
        }
    }

    int contactSteps = 0;   // contacts seen over the run, to know the scene was busy
    size_t mostSettled = 0; // colliders out of the sweep at once, at most

private:
    struct Entry {
        Ref<GameObject> object;
        DeactivationWatcher* watcher = nullptr;
        bool still = false;
    };

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(_rng); }
    bool Chance(float p) { return Uniform(0.0f, 1.0f) < p; }

    void Spawn() {
        const std::string name = fmt::format("o{}", _nextName++);
        Transform* parent = nullptr;
        if (!_objects.empty() && Chance(0.3f)) {
            auto it = _objects.begin();
            std::advance(it, static_cast<long>(_rng() % _objects.size()));
            if (GameObject* p = it->second.object.Get()) parent = &p->GetTransform();
        }
        const BoxSetup setup{{Uniform(-3, 3), Uniform(-1, 1), Uniform(0, 60)},
                             {Uniform(0.3f, 3), Uniform(0.3f, 3), Uniform(0.3f, 3)},
                             Chance(0.5f),
                             Chance(0.3f),
                             parent};
        GameObject& object = MakeBox(name, setup);
        if (Chance(0.5f)) object.GetTransform().SetLocalEulerAngles({Uniform(0, 360), Uniform(0, 360), 0});
        DeactivationWatcher& watcher = object.AddComponent<DeactivationWatcher>();
        world.AwakePending();
        const float share = setup.body ? _mix.stillBodyShare : _mix.stillShare;
        const bool still = share > 0.0f && Chance(share);
        _objects[name] = {Ref<GameObject>(object), &watcher, still};
    }

    void Disturb(int frame) {
        const bool rebuild = frame % 40 == 0; // everything jumps: the sweep order is lost
        for (auto& [name, entry] : _objects) {
            GameObject* object = entry.object.Get();
            if (object == nullptr || object->IsMarkedForDestroy()) continue;
            Transform& t = object->GetTransform();
            // A still box changes a tenth as often as the others, and mostly stays where it is.
            const float rate = entry.still ? 0.1f : 1.0f;
            if (entry.still) {
                if (Chance(0.003f)) t.SetLocalPosition(t.LocalPosition() + Vec3(0, 0, Uniform(-2, 2)));
            } else {
                Vec3 p = t.LocalPosition();
                if (rebuild || Chance(0.02f)) {
                    p.z = Uniform(0, 60);
                } else if (Chance(0.7f)) {
                    p.z += Uniform(0.05f, 0.3f);
                    if (p.z > 60) p.z -= 60;
                }
                t.SetLocalPosition(p);
            }
            BoxCollider& collider = ColliderOf(*object);
            if (Chance(0.01f * rate)) {
                if (collider.IsEnabled()) _interrupted.insert(name);
                collider.SetEnabled(!collider.IsEnabled());
            }
            if (Chance(0.01f * rate)) object->SetActive(!object->ActiveSelf());
            if (Chance(0.005f * rate)) collider.isTrigger = !collider.isTrigger;
            if (Chance(0.01f * rate)) t.SetLocalEulerAngles({Uniform(0, 360), 0, Uniform(0, 360)});
            if (_mix.reshape) Reshape(*object, rate);
        }
        if (frame % 25 == 0) Churn();
    }

    void Reshape(GameObject& object, float rate) {
        BoxCollider& collider = ColliderOf(object);
        if (Chance(0.004f * rate)) collider.center = {Uniform(-1, 1), 0, Uniform(-1, 1)};
        if (Chance(0.004f * rate)) collider.size = {Uniform(0.3f, 3), Uniform(0.3f, 3), Uniform(0.3f, 6)};
        if (Chance(0.003f * rate)) {
            // Under another object (not one of its own subtree), or back to the top.
            auto it = _objects.begin();
            std::advance(it, static_cast<long>(_rng() % _objects.size()));
            GameObject* parent = Chance(0.3f) ? nullptr : it->second.object.Get();
            if (parent != nullptr &&
                (parent->IsMarkedForDestroy() || parent->GetTransform().IsChildOf(object.GetTransform())))
                parent = nullptr;
            object.GetTransform().SetParent(parent != nullptr ? &parent->GetTransform() : nullptr,
                                            Chance(0.5f));
        }
        if (Chance(0.001f * rate) && object.GetComponent<Rigidbody>() == nullptr) {
            object.AddComponent<Rigidbody>();
            world.AwakePending();
        }
    }

    // Destroys a few objects (with their subtrees) and builds new ones, so proxies are reused.
    void Churn() {
        for (int i = 0; i < 4; ++i) {
            auto it = _objects.begin();
            std::advance(it, static_cast<long>(_rng() % _objects.size()));
            world.Destroy(it->second.object.Get());
        }
        for (int i = 0; i < 4; ++i)
            Spawn();
    }

    static const GameObject* BodyOf(const BoxCollider& c) {
        const Rigidbody* body = c.GetComponentInParent<Rigidbody>();
        return body != nullptr ? &body->GetGameObject() : nullptr;
    }

    static bool Meet(const BoxCollider& a, const BoxCollider& b) {
        if (!a.IsActiveAndEnabled() || !b.IsActiveAndEnabled()) return false;
        if (!a.isTrigger && !b.isTrigger) return false;
        const GameObject* bodyA = BodyOf(a);
        const GameObject* bodyB = BodyOf(b);
        if ((bodyA == nullptr && bodyB == nullptr) || bodyA == bodyB) return false;
        const OrientedBox boxA = a.WorldBox();
        const OrientedBox boxB = b.WorldBox();
        if (boxA.IsAxisAligned() && boxB.IsAxisAligned()) {
            Vec3 minA, maxA, minB, maxB;
            boxA.Bounds(minA, maxA);
            boxB.Bounds(minB, maxB);
            return glm::all(glm::lessThanEqual(minA, maxB)) && glm::all(glm::lessThanEqual(minB, maxA));
        }
        return boxA.Overlaps(boxB);
    }

    PairSet Expected() const {
        std::vector<const BoxCollider*> colliders;
        for (const auto& [name, entry] : _objects)
            if (const GameObject* o = entry.object.Get()) colliders.push_back(o->GetComponent<BoxCollider>());
        PairSet pairs;
        for (size_t i = 0; i < colliders.size(); ++i)
            for (size_t j = i + 1; j < colliders.size(); ++j)
                if (Meet(*colliders[i], *colliders[j]))
                    pairs.insert(
                        PairOf(colliders[i]->GetGameObject().name, colliders[j]->GetGameObject().name));
        return pairs;
    }

    bool Interrupted(const std::string& name) const {
        if (_interrupted.count(name) != 0) return true;
        const auto it = _objects.find(name);
        return it == _objects.end() || !it->second.object || it->second.watcher->deactivated;
    }

    using Notices = std::map<std::pair<std::string, std::string>, std::string>;

    Notices ExpectedNotices(const PairSet& now) const {
        Notices expected;
        for (const auto& pair : now) {
            const bool kept = _last.count(pair) != 0 && !Interrupted(pair.first) && !Interrupted(pair.second);
            expected[pair] = kept ? "stay" : "enter";
        }
        for (const auto& pair : _last) {
            const bool live = !Interrupted(pair.first) && !Interrupted(pair.second);
            if (now.count(pair) == 0 && live) expected[pair] = "exit";
        }
        return expected;
    }

    void Check(int frame, const PairSet& now, const Notices& expected) {
        std::map<std::pair<std::string, std::string>, std::multiset<std::string>> heard;
        for (const std::string& line : Take()) {
            std::istringstream in(line);
            std::string receiver, kind, other;
            in >> receiver >> kind >> other;
            heard[PairOf(receiver, other)].insert(kind);
        }
        contactSteps += static_cast<int>(now.size());
        ASSERT_EQ(world.Physics().ContactCount(), now.size()) << "frame " << frame;
        for (const auto& [pair, kind] : expected) {
            const std::multiset<std::string> both = {kind, kind};
            ASSERT_EQ(heard[pair], both) << "frame " << frame << ": " << pair.first << " / " << pair.second;
        }
        for (const auto& [pair, kinds] : heard)
            ASSERT_EQ(expected.count(pair), 1u) << "frame " << frame << ": unexpected " << *kinds.begin()
                                                << " of " << pair.first << " / " << pair.second;
    }

    // Drops what the frame destroyed and clears the frame's interruptions.
    void Forget() {
        for (auto it = _objects.begin(); it != _objects.end();) {
            if (!it->second.object) {
                it = _objects.erase(it);
            } else {
                it->second.watcher->deactivated = false;
                ++it;
            }
        }
        _interrupted.clear();
    }

    std::mt19937 _rng;
    Mix _mix;
    int _nextName = 0;
    std::map<std::string, Entry> _objects;
    std::set<std::string> _interrupted;
    PairSet _last;
};

TEST(ContactModelTest, RandomSceneMatchesTheRulesOnEveryStep) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        ContactModel model(seed);
        model.Build(150);
        model.Run(200);
        if (::testing::Test::HasFatalFailure()) {
            ADD_FAILURE() << "seed " << seed;
            return;
        }
        EXPECT_GT(model.contactSteps, 2000) << "seed " << seed;
    }
}

TEST(ContactModelTest, SettledLevelMatchesTheRulesOnEveryStep) {
    for (uint32_t seed : {4u, 5u}) {
        ContactModel model(seed, {0.8f, true, 0.5f});
        model.Build(150);
        model.Run(300);
        if (::testing::Test::HasFatalFailure()) {
            ADD_FAILURE() << "seed " << seed;
            return;
        }
        EXPECT_GT(model.contactSteps, 2000) << "seed " << seed;
        EXPECT_GT(model.mostSettled, 40u) << "seed " << seed << ": too few boxes settled to test the index";
    }
}

} // namespace
} // namespace platform::testing
