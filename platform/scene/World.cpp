#include "platform/scene/World.h"

#include "platform/analytics/Analytics.h"
#include "platform/audio/AudioFacility.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/feedback/RecordingHaptics.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sequence/InvokeScheduler.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace platform {

namespace {
// Destroyed objects' names longer than the string's own buffer, and the material lists of their
// mesh renderers, are kept up to this many each, so that a new object reuses one instead of taking
// a fresh buffer from the heap.
constexpr size_t SPARE_NAMES = 256;

// A build of at least this many objects (a level) is followed by pop-ups and effects coming and
// going: it leaves room in the object lists, spare names and object memory for them, so that the
// frames after it take nothing from the heap although the build took what the pools held.
constexpr uint64_t LARGE_BUILD = 64;
constexpr size_t OBJECT_ROOM = 512;
constexpr size_t UPDATABLE_ROOM = 256;
constexpr size_t NAMES_AFTER_BUILD = 64;
constexpr size_t NAME_ROOM = 40;
} // namespace

const ObjectTable& TableOf(const World& world) {
    return world.Table();
}

WorldServices::WorldServices() = default;
WorldServices::~WorldServices() = default;
WorldServices::WorldServices(WorldServices&&) noexcept = default;
WorldServices& WorldServices::operator=(WorldServices&&) noexcept = default;

WorldServices WorldServices::Quiet(uint64_t seed) {
    WorldServices s;
    s.seed = seed;
    s.echoLog = false;
    return s;
}

World::World(WorldServices services) : _services(std::move(services)), _random(_services.seed) {
    if (!_services.store) _services.store = std::make_unique<MemoryStore>();
    if (!_services.haptics) _services.haptics = std::make_unique<RecordingHaptics>();
    if (!_services.analytics) _services.analytics = std::make_unique<Analytics>();
    _log.SetEcho(_services.echoLog);
    _services.analytics->SetLog(_log);
    _physics = std::make_unique<PhysicsWorld>(*this);
    _sequences = std::make_unique<SequenceRunner>(*this);
    _invokes = std::make_unique<InvokeScheduler>(*this);
    _tweens = std::make_unique<TweenManager>(*this);
    _particles = std::make_unique<ParticleSystem>(*this, _services.seed);
    if (!_services.audio) _services.audio = std::make_unique<RecordingAudio>();
    _audio = std::make_unique<AudioFacility>(std::move(_services.audio), *_services.store);
    _audio->Start(_log);
    _ui = std::make_unique<UiSystem>(*this);
    // The lists a busy frame fills (objects made and destroyed by the dozen) have their room from
    // the start, so that those frames take nothing from the heap.
    _objects.reserve(1024);
    _updatables.reserve(256);
    _pendingAwake.reserve(256);
    _pendingStart.reserve(256);
    _delayedDestroy.reserve(256);
    _dueNow.reserve(64);
    _destroyQueue.reserve(256);
    _graveyard.reserve(256);
    _spareNames.reserve(SPARE_NAMES);
    _childWalk.reserve(256);
}

World::~World() {
    DestroyEverything();
}

// ---------------------------------------------------------------- objects

namespace {

// Writes a new object's name into its (empty) string: in place when it fits the string's own buffer,
// else into the buffer of a destroyed object's name that is large enough.
void GiveName(std::string& to, std::string_view name, std::vector<std::string>& spares) {
    if (name.size() > to.capacity()) {
        for (size_t i = spares.size(); i-- > 0;) {
            if (spares[i].capacity() < name.size()) continue;
            std::swap(spares[i], spares.back());
            to.swap(spares.back());
            spares.pop_back();
            break;
        }
    }
    to.assign(name);
}

} // namespace

// Called just before the destroyed objects are deleted: nothing can reach them any more.
void World::KeepSpares() {
    for (const std::unique_ptr<GameObject>& o : _graveyard) {
        if (_spareNames.size() < SPARE_NAMES && o->name.capacity() > std::string().capacity())
            _spareNames.push_back(std::move(o->name));
    }
}

GameObject& World::CreateObject(std::string_view name, Transform* parent) {
    std::unique_ptr<GameObject> object(new (_memory) GameObject(std::string(), &_memory));
    GameObject& ref = *object;
    GiveName(ref.name, name, _spareNames);
    _table.Register(ref, *this);
    _table.Register(ref._transform, *this);
    ref._ownerIndex = _objects.size();
    _objects.push_back(std::move(object));
    ++_objectsMade;
    ++_hierarchyVersion;
    if (parent != nullptr) {
        ref._transform._parent = parent;
        // As with components: a first child takes a block with room for a second.
        if (parent->_children.capacity() == 0) parent->_children.reserve(2);
        parent->_children.push_back(&ref._transform);
        ref._activeInHierarchy = parent->GetGameObject().ActiveInHierarchy();
        _ui->WalkChanged(*parent);
    }
    return ref;
}

GameObject& World::Instantiate(const ObjectTemplate& recipe) {
    BAKELINE_ASSERT(recipe.IsSet(), "Instantiate of an empty template");
    const uint64_t made = _objectsMade;
    ++_buildDepth;
    GameObject& root = (*recipe._recipe)(*this);
    --_buildDepth;
    if (_buildDepth == 0) {
        AwakePending();
        if (_objectsMade - made >= LARGE_BUILD) KeepRoomAfterBuild();
    }
    return root;
}

GameObject& World::Instantiate(const ObjectTemplate& recipe, Transform* parent, bool keepWorld) {
    const uint64_t made = _objectsMade;
    ++_buildDepth;
    GameObject& root = (*recipe._recipe)(*this);
    root.GetTransform().SetParent(parent, keepWorld);
    --_buildDepth;
    if (_buildDepth == 0) {
        AwakePending();
        if (_objectsMade - made >= LARGE_BUILD) KeepRoomAfterBuild();
    }
    return root;
}

void World::KeepRoomAfterBuild() {
    if (_objects.capacity() - _objects.size() < OBJECT_ROOM)
        _objects.reserve(_objects.size() + 2 * OBJECT_ROOM);
    if (_updatables.capacity() - _updatables.size() < UPDATABLE_ROOM)
        _updatables.reserve(_updatables.size() + 2 * UPDATABLE_ROOM);
    while (_spareNames.size() < NAMES_AFTER_BUILD) {
        std::string name;
        name.reserve(NAME_ROOM);
        _spareNames.push_back(std::move(name));
    }
    _memory.KeepSpareChunk();
}

void World::Destroy(GameObject* object, float delay) {
    if (object == nullptr || object->_destroyed) return;
    if (delay > 0.0f) {
        _delayedDestroy.push_back(
            {Ref<GameObject>(object), _time.time + static_cast<double>(delay), _delayedSequence++});
        std::push_heap(_delayedDestroy.begin(), _delayedDestroy.end(), LaterDue);
        return;
    }
    if (object->_markedForDestroy) return;
    object->_markedForDestroy = true;
    _destroyQueue.push_back(Ref<GameObject>(object));
}

GameObject* World::Find(const std::string& name) const {
    for (const auto& o : _objects)
        if (o && !o->_destroyed && o->name == name) return o.get();
    return nullptr;
}

void World::OnComponentAttached(Component& component, bool hasUpdate, bool hasStart) {
    ++_hierarchyVersion;
    _ui->ComponentAttached(component);
    _table.Register(component, *this);
    component._hasUpdate = hasUpdate;
    component._started = !hasStart;
    _pendingAwake.push_back(&component);
    if (hasUpdate) _updatables.push_back(&component);
}

void World::AwakePending() {
    // Components built while these hooks run form a batch of their own; a hook that instantiates
    // awakens its objects in a nested call, which takes the next batch list. The lists keep their
    // room, so awakening allocates nothing once the world has warmed up.
    const size_t depth = _awakeDepth++;
    if (_awakeBatches.size() <= depth) _awakeBatches.emplace_back();
    while (!_pendingAwake.empty()) {
        _awakeBatches[depth].swap(_pendingAwake);
        for (size_t i = 0; i < _awakeBatches[depth].size(); ++i) {
            Component* c = _awakeBatches[depth][i];
            if (c->_destroyed || c->_created) continue;
            c->_created = true;
            c->OnCreate();
            if (!c->_started) _pendingStart.push_back(c);
            UpdateLive(*c);
        }
        _awakeBatches[depth].clear();
    }
    --_awakeDepth;
}

// ---------------------------------------------------------------- activation

void World::UpdateLive(Component& c) {
    if (!c._created || c._destroyed) return;
    const bool live = c._enabled && c._gameObject->_activeInHierarchy;
    if (live == c._live) return;
    c._live = live;
    if (live) {
        c.OnEnable();
    } else {
        c.OnDisable();
    }
}

void World::OnComponentEnabledChanged(Component& component) {
    UpdateLive(component);
}

void World::OnActiveChanged(GameObject& object) {
    ++_activationVersion;
    if (object._canvasesBelow > 0) _ui->CanvasChanged();
    const Transform* parent = object._transform._parent;
    // The object is reached by the UI's layout walk, or stops being, only if its parent is.
    if (parent != nullptr) _ui->WalkChanged(*parent);
    RefreshActive(object, parent == nullptr || parent->GetGameObject()._activeInHierarchy);
}

void World::OnParentChanged(GameObject& object, Transform* oldParent) {
    ++_hierarchyVersion;
    if (object._canvasesBelow > 0) {
        RemoveCanvases(oldParent, object._canvasesBelow);
        AddCanvases(object._transform._parent, object._canvasesBelow);
    }
    // The walk that reached it at its old place, if one did, loses it; the new parent's gains it.
    _ui->WalkChanged(object._transform);
    OnActiveChanged(object);
}

void World::CountCanvas(GameObject& object, int change) {
    if (change > 0) {
        AddCanvases(&object._transform, static_cast<uint32_t>(change));
    } else {
        RemoveCanvases(&object._transform, static_cast<uint32_t>(-change));
    }
}

void World::AddCanvases(Transform* from, uint32_t count) {
    for (Transform* t = from; t != nullptr; t = t->_parent)
        t->_gameObject->_canvasesBelow += count;
}

void World::RemoveCanvases(Transform* from, uint32_t count) {
    for (Transform* t = from; t != nullptr; t = t->_parent) {
        BAKELINE_ASSERT(t->_gameObject->_canvasesBelow >= count,
                        "canvas count of '" + t->_gameObject->name + "' below zero");
        t->_gameObject->_canvasesBelow -= count;
    }
}

void World::RefreshActive(GameObject& object, bool parentActive) {
    const bool active = object._activeSelf && parentActive;
    if (active == object._activeInHierarchy) return;
    object._activeInHierarchy = active;
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        if (!active && c.sequenceCount > 0) _sequences->StopOwnedBy(c);
        UpdateLive(c);
    }
    // Hooks may re-parent children; walk a snapshot, kept at the end of a list shared by the
    // nested calls (each one takes the room after its caller's, and gives it back when done).
    const size_t from = _childWalk.size();
    _childWalk.insert(_childWalk.end(), object._transform._children.begin(),
                      object._transform._children.end());
    const size_t to = _childWalk.size();
    for (size_t i = from; i < to; ++i) {
        Transform* child = _childWalk[i];
        if (child->_parent == &object._transform) RefreshActive(child->GetGameObject(), active);
    }
    _childWalk.resize(from);
}

// ---------------------------------------------------------------- frame

void World::Step(double dt) {
    AwakePending();

    // 1. time
    _time.BeginFrame(dt);

    // 2. input and UI routing
    _pointer.BeginFrame();
    _ui->Route(_pointer.State());

    // 3. physics in fixed steps of scaled time
    _physicsAccumulator += static_cast<double>(_time.deltaTime);
    int steps = 0;
    constexpr double fixed = PhysicsWorld::FIXED_DELTA_TIME;
    while (_physicsAccumulator + 1e-9 >= fixed && steps < PhysicsWorld::MAX_STEPS_PER_FRAME) {
        _physics->Step();
        _physicsAccumulator -= fixed;
        ++steps;
    }
    if (steps == PhysicsWorld::MAX_STEPS_PER_FRAME && _physicsAccumulator >= fixed) {
        _physicsAccumulator = 0.0; // fell behind: drop the backlog rather than spiral
    }

    // 4. OnStart, then Update
    RunStarts();
    RunUpdates();

    // 5. sequences, then delayed calls
    _sequences->Tick();
    _invokes->Tick();

    // 6. tweens, then particles (attached bursts follow where the tweens left their targets)
    _tweens->Tick(_time.deltaTime);
    _particles->Step(_time.deltaTime);

    // 7. destruction
    RunDestruction();

    // 8. durable store, then the analytics events of the frame
    FlushStore();
    _services.analytics->Flush();
}

void World::FlushStore() {
    if (_services.store->Flush()) {
        _storeFailing = false;
        return;
    }
    // The writes stay pending and are tried again next frame; say so once, not every frame.
    if (!_storeFailing)
        _log.Warning("progress could not be saved: " + std::string(_services.store->LastError()));
    _storeFailing = true;
}

void World::RunStarts() {
    if (_pendingStart.empty()) return;
    size_t keep = 0;
    const size_t count = _pendingStart.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _pendingStart[i];
        if (c->_destroyed) continue;
        if (!c->_started && c->_live) {
            c->_started = true;
            c->OnStart();
            continue;
        }
        if (!c->_started) _pendingStart[keep++] = c;
    }
    // Components queued by the hooks above come after the ones kept.
    _pendingStart.erase(_pendingStart.begin() + static_cast<std::ptrdiff_t>(keep),
                        _pendingStart.begin() + static_cast<std::ptrdiff_t>(count));
}

void World::RunUpdates() {
    const size_t count = _updatables.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _updatables[i];
        if (c->_live && c->_started && !c->_destroyed) c->Update();
    }
}

bool World::LaterDue(const DelayedDestroy& a, const DelayedDestroy& b) {
    return a.due > b.due || (a.due == b.due && a.sequence > b.sequence);
}

void World::RunDestruction() {
    // The ones due are destroyed in the order they were asked for.
    _dueNow.clear();
    while (!_delayedDestroy.empty() && _time.IsDue(_delayedDestroy.front().due)) {
        std::pop_heap(_delayedDestroy.begin(), _delayedDestroy.end(), LaterDue);
        _dueNow.push_back(_delayedDestroy.back());
        _delayedDestroy.pop_back();
    }
    if (_dueNow.size() > 1) {
        std::sort(_dueNow.begin(), _dueNow.end(),
                  [](const DelayedDestroy& a, const DelayedDestroy& b) { return a.sequence < b.sequence; });
    }
    for (const DelayedDestroy& d : _dueNow) {
        GameObject* o = d.object.Get();
        if (o != nullptr && !o->_destroyed) Destroy(o);
    }
    // OnDestroy hooks may destroy more; the queue grows while it is walked.
    for (size_t i = 0; i < _destroyQueue.size(); ++i) {
        GameObject* o = _destroyQueue[i].Get();
        if (o != nullptr && !o->_destroyed) DestroyNow(*o);
    }
    _destroyQueue.clear();
    if (!_anyDestroyed) return;
    _anyDestroyed = false;

    auto dead = [](const Component* c) { return c->_destroyed; };
    if (_updatableGone) {
        _updatables.erase(std::remove_if(_updatables.begin(), _updatables.end(), dead), _updatables.end());
    }
    if (_unstartedGone) {
        _pendingStart.erase(std::remove_if(_pendingStart.begin(), _pendingStart.end(), dead),
                            _pendingStart.end());
        _pendingAwake.erase(std::remove_if(_pendingAwake.begin(), _pendingAwake.end(), dead),
                            _pendingAwake.end());
    }
    _updatableGone = false;
    _unstartedGone = false;
    // The objects before the first one destroyed stay where they are.
    const auto firstHole = _objects.begin() + static_cast<std::ptrdiff_t>(_firstHole);
    _objects.erase(std::remove(firstHole, _objects.end(), nullptr), _objects.end());
    for (size_t i = _firstHole; i < _objects.size(); ++i)
        _objects[i]->_ownerIndex = i;
    _firstHole = _objects.size();
    KeepSpares();
    _graveyard.clear();
}

void World::DestroyNow(GameObject& object) {
    _ui->WalkChanged(object._transform);
    object._destroyed = true;
    object._markedForDestroy = true;
    // Children first, in order. Each one leaves the list as it is destroyed, so the next one moves
    // up into its place (walking the live list copies nothing).
    auto& children = object._transform._children;
    for (size_t i = 0; i < children.size();) {
        Transform* child = children[i];
        GameObject& c = child->GetGameObject();
        if (!c._destroyed) DestroyNow(c);
        if (i < children.size() && children[i] == child) ++i;
    }
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        if (c._destroyed) continue;
        if (c.sequenceCount > 0) _sequences->StopOwnedBy(c);
        if (c._live) {
            c._live = false;
            c.OnDisable();
        }
        if (c._created) c.OnDestroy();
        c._destroyed = true;
        _updatableGone = _updatableGone || c._hasUpdate;
        _unstartedGone = _unstartedGone || !c._started || !c._created;
        _table.Unregister(c);
    }
    object._transform.DetachFromParent();
    for (Transform* child : object._transform._children)
        child->_parent = nullptr;
    object._transform._children.clear();
    _table.Unregister(object._transform);
    _table.Unregister(object);
    _anyDestroyed = true;
    _firstHole = std::min(_firstHole, object._ownerIndex);
    ++_objectsGone;
    ++_hierarchyVersion;
    _graveyard.push_back(std::move(_objects[object._ownerIndex]));
}

void World::DestroyEverything() {
    // Components that never awoke (a scene that failed its checks) are not woken to be torn down:
    // they have neither OnCreate nor OnDestroy.
    for (auto it = _objects.rbegin(); it != _objects.rend(); ++it) {
        GameObject* o = it->get();
        if (o != nullptr && !o->_destroyed && o->_transform._parent == nullptr) DestroyNow(*o);
    }
    // Anything left (children whose parent was destroyed above are gone already).
    for (auto& o : _objects)
        if (o && !o->_destroyed) DestroyNow(*o);
    _updatables.clear();
    _pendingStart.clear();
    _pendingAwake.clear();
    _graveyard.clear();
    _objects.clear();
    _instances.Clear();
    _mainCamera.Reset();
}

} // namespace platform
