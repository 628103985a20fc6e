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

// A random scene in motion, run frame by frame and compared with a model of the contact rules
// that checks every pair of colliders: the sort-and-sweep, the body lookup through the
// hierarchy, the release and reuse of colliders and the enter / stay / exit bookkeeping must
// all agree with it on every step.
class ContactModel : public PhysicsScene {
public:
    explicit ContactModel(uint32_t seed) : _rng(seed) {}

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
            _last = now;
            Forget();
        }
    }

    int contactSteps = 0; // contacts seen over the run, to know the scene was busy

private:
    struct Entry {
        Ref<GameObject> object;
        DeactivationWatcher* watcher = nullptr;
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
        _objects[name] = {Ref<GameObject>(object), &watcher};
    }

    void Disturb(int frame) {
        const bool rebuild = frame % 40 == 0; // everything jumps: the sweep order is lost
        for (auto& [name, entry] : _objects) {
            GameObject* object = entry.object.Get();
            if (object == nullptr || object->IsMarkedForDestroy()) continue;
            Transform& t = object->GetTransform();
            Vec3 p = t.LocalPosition();
            if (rebuild || Chance(0.02f)) {
                p.z = Uniform(0, 60);
            } else if (Chance(0.7f)) {
                p.z += Uniform(0.05f, 0.3f);
                if (p.z > 60) p.z -= 60;
            }
            t.SetLocalPosition(p);
            BoxCollider& collider = ColliderOf(*object);
            if (Chance(0.01f)) {
                if (collider.IsEnabled()) _interrupted.insert(name);
                collider.SetEnabled(!collider.IsEnabled());
            }
            if (Chance(0.01f)) object->SetActive(!object->ActiveSelf());
            if (Chance(0.005f)) collider.isTrigger = !collider.isTrigger;
            if (Chance(0.01f)) t.SetLocalEulerAngles({Uniform(0, 360), 0, Uniform(0, 360)});
        }
        if (frame % 25 == 0) Churn();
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

} // namespace
} // namespace platform::testing
