#pragma once
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Pointer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/ObjectMemory.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SingleInstances.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AudioBackEnd;
class AudioFacility;

class Analytics;
class Haptics;
class InvokeScheduler;
class ParticleSystem;
class PhysicsWorld;
class SequenceRunner;
class Store;
class TweenManager;
class UiSystem;

// The services a world runs on; whatever is left empty gets its in-memory or recording back end.
struct WorldServices {
    WorldServices();
    ~WorldServices();
    WorldServices(WorldServices&&) noexcept;
    WorldServices& operator=(WorldServices&&) noexcept;
    // In-memory back ends and a log that does not echo (tests, tools).
    static WorldServices Quiet(uint64_t seed = 1);

    uint64_t seed = 1;
    std::unique_ptr<Store> store;
    std::unique_ptr<Haptics> haptics;
    // Where the sound facility plays its cues; empty: a recording back end (tests, tools).
    std::unique_ptr<AudioBackEnd> audio;
    std::unique_ptr<Analytics> analytics;
    bool echoLog = true;
};

// One scene: its objects, physics, sequences, delayed calls, tweens, particles, UI, input and services.
// Step(dt) runs one frame in a fixed order:
//   1 time, 2 input and UI routing, 3 physics (fixed 0.02 s steps), 4 OnStart then Update,
//   5 sequences then delayed calls, 6 tweens then particles, 7 destruction, 8 store flush.
class World {
public:
    explicit World(WorldServices services = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Objects.
    GameObject& CreateObject(std::string_view name, Transform* parent = nullptr);
    // Runs the recipe and then the OnCreate / OnEnable of everything it built.
    GameObject& Instantiate(const ObjectTemplate& recipe);
    GameObject& Instantiate(const ObjectTemplate& recipe, Transform* parent, bool keepWorld = false);
    // Marks the object (and its subtree) for destruction at the end of the frame, or after delay
    // seconds of scaled time.
    void Destroy(GameObject* object, float delay = 0.0f);
    // Runs OnCreate / OnEnable of components built outside Instantiate. Step does it too.
    void AwakePending();
    // First object with the name, active or not; nullptr when none.
    GameObject* Find(const std::string& name) const;
    // Every live object in creation order (destroyed ones are removed at the end of a frame).
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return _objects; }
    // Objects made and destroyed since the world began (tools tell busy frames from quiet ones).
    uint64_t ObjectsMade() const { return _objectsMade; }
    uint64_t ObjectsGone() const { return _objectsGone; }
    // Changes whenever an object changes parent, gains a component or is destroyed: what is worked
    // out from the hierarchy can be kept until it changes.
    uint64_t HierarchyVersion() const { return _hierarchyVersion; }
    // Changes whenever an object is switched on or off (or moved under a parent that is).
    uint64_t ActivationVersion() const { return _activationVersion; }

    // The frame.
    void Step(double dt);

    // Services.
    Time& GetTime() { return _time; }
    Random& GetRandom() { return _random; }
    Log& GetLog() { return _log; }
    Pointer& Input() { return _pointer; }
    PhysicsWorld& Physics() { return *_physics; }
    SequenceRunner& Sequences() { return *_sequences; }
    InvokeScheduler& Invokes() { return *_invokes; }
    TweenManager& Tweens() { return *_tweens; }
    ParticleSystem& Particles() { return *_particles; }
    const ParticleSystem& Particles() const { return *_particles; }
    UiSystem& Ui() { return *_ui; }
    Store& GetStore() { return *_services.store; }
    Haptics& GetHaptics() { return *_services.haptics; }
    // The sound facility: cues by name, a voice pool, the player's sound setting.
    AudioFacility& GetAudio() { return *_audio; }
    Analytics& GetAnalytics() { return *_services.analytics; }
    SingleInstances& Instances() { return _instances; }
    // The camera Camera::SetMain published: a slot of its own rather than one of Instances(),
    // since signs and buttons ask for it every frame.
    Ref<Component>& MainCameraSlot() { return _mainCamera; }
    const ObjectTable& Table() const { return _table; }
    // Where the world's objects and components live; small lists that come and go with them
    // (ObjectAllocator) may live there too.
    ObjectMemory& Memory() { return _memory; }
    const ObjectMemory& Memory() const { return _memory; }

    // Engine-internal notifications.
    void OnParentChanged(GameObject& object, Transform* oldParent);
    void OnComponentAttached(Component& component, bool hasUpdate, bool hasStart);
    void OnComponentEnabledChanged(Component& component);
    void OnActiveChanged(GameObject& object);
    // A canvas joined (+1) or left (-1) the UI system on this object: the counts of canvases at and
    // below the object and its ancestors follow.
    void CountCanvas(GameObject& object, int change);

private:
    void RefreshActive(GameObject& object, bool parentActive);
    static void AddCanvases(Transform* from, uint32_t count);
    static void RemoveCanvases(Transform* from, uint32_t count);
    void UpdateLive(Component& component);
    void RunStarts();
    void RunUpdates();
    void RunDestruction();
    struct DelayedDestroy;
    static bool LaterDue(const DelayedDestroy& a, const DelayedDestroy& b);
    void DestroyNow(GameObject& object);
    void DestroyEverything();
    void FlushStore();

    void KeepSpares();
    void KeepRoomAfterBuild();

    ObjectMemory _memory; // first: it outlives everything the world owns
    WorldServices _services;
    ObjectTable _table;
    Time _time;
    Random _random;
    Log _log;
    Pointer _pointer;
    SingleInstances _instances;
    Ref<Component> _mainCamera;
    std::unique_ptr<PhysicsWorld> _physics;
    std::unique_ptr<SequenceRunner> _sequences;
    std::unique_ptr<InvokeScheduler> _invokes;
    std::unique_ptr<TweenManager> _tweens;
    std::unique_ptr<ParticleSystem> _particles;
    std::unique_ptr<AudioFacility> _audio;
    std::unique_ptr<UiSystem> _ui;

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Component*> _pendingAwake;
    std::vector<std::vector<Component*>> _awakeBatches; // one per nesting depth of AwakePending
    size_t _awakeDepth = 0;
    std::vector<Component*> _pendingStart;
    std::vector<Component*> _updatables;
    struct DelayedDestroy {
        Ref<GameObject> object;
        double due;
        uint64_t sequence; // order of the calls, which the ones due in one frame keep
    };
    // A heap, soonest due on top: a frame looks only at the ones that are due.
    std::vector<DelayedDestroy> _delayedDestroy;
    std::vector<DelayedDestroy> _dueNow;
    uint64_t _delayedSequence = 0;
    std::vector<Ref<GameObject>> _destroyQueue;
    std::vector<std::unique_ptr<GameObject>> _graveyard;
    std::vector<std::string> _spareNames; // the name buffers of destroyed objects, for new ones
    std::vector<Transform*> _childWalk;   // children of the objects RefreshActive is walking
    uint64_t _objectsMade = 0;
    uint64_t _objectsGone = 0;
    uint64_t _hierarchyVersion = 0;
    uint64_t _activationVersion = 0;
    double _physicsAccumulator = 0.0;
    int _buildDepth = 0;
    bool _anyDestroyed = false;
    // What the destroyed objects of a frame leave behind: the lowest place they left in _objects,
    // and whether components with per-frame work, or not created or started yet, went with them.
    size_t _firstHole = ~size_t{0};
    bool _updatableGone = false;
    bool _unstartedGone = false;
    bool _storeFailing = false;
};

} // namespace platform
