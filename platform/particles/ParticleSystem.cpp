#include "platform/particles/ParticleSystem.h"

#include "platform/core/Assert.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <type_traits>

namespace platform {

namespace {

// Keeps the particles' generator apart from the world's, which is seeded with the same number.
constexpr uint64_t SEED_SALT = 0x7061727469636c65ull;
// A fluttering particle never turns fully edge on, so that it does not blink out.
constexpr float THINNEST = 0.08f;

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// What a recipe's launch directions share, worked out once per burst rather than per particle.
struct Aim {
    bool flat = false; // in the screen's plane
    bool cone = false;
    float lowest = -1.0f;              // the least cos of the angle from the axis (world space)
    float base = 0.0f;                 // the axis' angle (screen space)
    float half = 0.0f;                 // the arc's half angle (screen space)
    Vec3 axis{0.0f}, u{0.0f}, v{0.0f}; // the cone's axis and two unit vectors across it

    explicit Aim(const ParticleRecipe& recipe)
        : flat(recipe.space == ParticleSpace::Screen), cone(recipe.spread == ParticleSpread::Cone) {
        if (!cone) return;
        if (flat) {
            half = recipe.coneAngle * math::DEG2RAD;
            base = std::atan2(recipe.direction.y, recipe.direction.x);
            return;
        }
        lowest = std::cos(recipe.coneAngle * math::DEG2RAD);
        axis = glm::normalize(recipe.direction);
        const Vec3 helper = std::abs(axis.y) < 0.99f ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(1.0f, 0.0f, 0.0f);
        u = glm::normalize(glm::cross(helper, axis));
        v = glm::cross(axis, u);
    }
};

// What a launch direction draws: the angle around the axis (in the screen's plane, the angle itself)
// and, in the world, the cos of the angle from the axis. An arc in the screen's plane draws the full
// circle's angle too and does not use it, as it always has: the draws that follow stay where they were.
struct Heading {
    float around = 0.0f;
    float c = 0.0f;
};

template <bool FLAT>
Heading DrawHeading(const Aim& aim, Random& random) {
    const float around = random.Range(0.0f, 2.0f * math::PI);
    if constexpr (FLAT) {
        return {aim.cone ? aim.base + random.Range(-aim.half, aim.half) : around, 0.0f};
    } else {
        return {around, random.Range(aim.lowest, 1.0f)};
    }
}

// The unit launch direction of a heading.
template <bool FLAT>
Vec3 Direction(const Aim& aim, const Heading& heading) {
    if constexpr (FLAT) {
        return {std::cos(heading.around), std::sin(heading.around), 0.0f};
    } else {
        // Uniform over the sphere, or over the cap of the cone: cos of the angle from the axis is
        // uniform. One sine and cosine for either path: the compiler takes them together.
        const float c = heading.c;
        const float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
        const float cosAround = std::cos(heading.around);
        const float sinAround = std::sin(heading.around);
        if (!aim.cone) return {s * cosAround, s * sinAround, c};
        return aim.axis * c + (aim.u * cosAround + aim.v * sinAround) * s;
    }
}

} // namespace

ParticleSystem::ParticleSystem(World& world, uint64_t seed) : _world(world), _random(seed ^ SEED_SALT) {
    Reserve(DEFAULT_PARTICLES, DEFAULT_BURSTS);
}

void ParticleSystem::Reserve(uint32_t particles, uint32_t bursts) {
    BAKELINE_ASSERT(particles >= 1, "ParticleSystem::Reserve: the particle pool needs room for one at least");
    BAKELINE_ASSERT(bursts >= 1 && bursts <= MAX_BURSTS,
                    "ParticleSystem::Reserve: bursts must be 1 to 65535");
    _particles.assign(particles, Particle{});
    _live = 0;
    _begin = 0;
    _end = 0;
    _bursts.assign(bursts, Burst{});
    _motion.assign(bursts, Motion{});
    _motionDt = 0.0f;
    _followers = 0;
    _freeBursts.clear();
    _freeBursts.reserve(bursts);
    _burstEnd = 0;
    // Free slots are taken from the back: the first burst gets slot 0.
    for (uint32_t i = bursts; i-- > 0;)
        _freeBursts.push_back(i);
}

// ---------------------------------------------------------------- spawning

ParticleBurst ParticleSystem::Spawn(const ParticleRecipe& recipe, const Vec3& position) {
    return Launch(recipe, position, nullptr, Vec3(0.0f));
}

ParticleBurst ParticleSystem::SpawnAttached(const ParticleRecipe& recipe, Transform& target,
                                            const Vec3& offset) {
    return Launch(recipe, target.Position() + offset, &target, offset);
}

ParticleBurst ParticleSystem::Launch(const ParticleRecipe& recipe, const Vec3& origin, Transform* target,
                                     const Vec3& offset) {
    std::string problem = recipe.Check();
    if (problem.empty() && (!Finite(origin) || !Finite(offset)))
        problem = "the position to spawn at is not finite";
    if (!problem.empty()) {
        _world.GetLog().Warning(fmt::format("particle burst '{}' not spawned: {}", recipe.name, problem));
        return {};
    }
    if (recipe.count == 0) return {};
    const uint32_t count = std::min(static_cast<uint32_t>(recipe.count), Capacity());
    _dropped += static_cast<uint32_t>(recipe.count) - count;

    const uint32_t slot = AcquireBurst();
    MakeRoom(count);
    Burst& burst = _bursts[slot];
    float scale = 1.0f;
    if (recipe.space == ParticleSpace::Screen) {
        const Vec2 reference(Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_HEIGHT);
        const float fit = Canvas::ScaleFactorFor(_world.Input().screenSize, reference);
        if (std::isfinite(fit) && fit > 0.0f) scale = fit;
    }
    SetUp(burst, recipe, scale);
    _motion[slot].dt = 0.0f; // a new burst: its motion is worked out at its first step
    _motionDt = 0.0f;
    burst.origin = origin;
    burst.offset = offset;
    burst.follow = target;
    burst.following = target != nullptr;
    if (burst.following) ++_followers;
    Emit(static_cast<uint16_t>(slot), recipe, scale);
    return {slot, burst.generation};
}

uint32_t ParticleSystem::AcquireBurst() {
    if (_freeBursts.empty()) {
        uint32_t oldest = 0;
        for (uint32_t i = 1; i < _bursts.size(); ++i)
            if (_bursts[i].serial < _bursts[oldest].serial) oldest = i;
        _dropped += _bursts[oldest].live;
        Remove(static_cast<uint16_t>(oldest));
    }
    const uint32_t slot = _freeBursts.back();
    _freeBursts.pop_back();
    Burst& burst = _bursts[slot];
    burst.inUse = true;
    burst.live = 0;
    burst.serial = ++_serial;
    _burstEnd = std::max(_burstEnd, slot + 1);
    return slot;
}

void ParticleSystem::SetUp(Burst& burst, const ParticleRecipe& recipe, float scale) {
    burst.colorStart = recipe.colorStart;
    burst.colorEnd = recipe.colorEnd;
    burst.fadeFrom = recipe.fadeFrom;
    burst.sizeStart = recipe.sizeStart * scale;
    burst.sizeEnd = recipe.sizeEnd * scale;
    burst.flutter = recipe.flutter;
    burst.gravity = recipe.gravity * scale;
    burst.drag = recipe.drag;
    burst.palette.fill(Vec4(1.0f));
    for (int i = 0; i < recipe.paletteSize; ++i)
        burst.palette[static_cast<size_t>(i)] = recipe.palette[static_cast<size_t>(i)];
    burst.shape = recipe.shape;
    burst.blend = recipe.blend;
    burst.space = recipe.space;
}

void ParticleSystem::Emit(uint16_t slot, const ParticleRecipe& recipe, float scale) {
    const uint32_t count = std::min(static_cast<uint32_t>(recipe.count), Capacity());
    const Aim aim(recipe);
    // The recipe's numbers in locals: the particles' float stores could otherwise alias them, and
    // each would be read again for every particle.
    const float radius = recipe.spawnRadius;
    const float speedMin = recipe.speedMin, speedMax = recipe.speedMax;
    const float lifetimeMin = recipe.lifetimeMin, lifetimeMax = recipe.lifetimeMax;
    const float spinMin = recipe.spinMin, spinMax = recipe.spinMax;
    const float sizeJitter = recipe.sizeJitter;
    const int paletteSize = recipe.paletteSize;
    // The burst draws from a copy of the generator: the particles' stores could alias the member's
    // state, which would then go to memory and back around every draw.
    Random random = _random;
    Particle* const first = _particles.data() + _end;
    // A loop for each plane, so that a particle does not ask which it is in.
    auto launch = [&](auto flat) {
        constexpr bool FLAT = decltype(flat)::value;
        for (uint32_t i = 0; i < count; ++i) {
            Particle& p = first[i];
            Vec3 start{0.0f};
            if constexpr (FLAT) {
                // One draw per statement (a call's arguments are evaluated in an order each compiler
                // chooses); y first, as the desktop build always drew them.
                start.y = random.Range(-1.0f, 1.0f);
                start.x = random.Range(-1.0f, 1.0f);
                if (glm::dot(start, start) > 1.0f) start = glm::normalize(start);
            } else {
                start = random.InsideUnitSphere();
            }
            p.place = Vec4(start * radius * scale, 0.0f);
            // The speed before the direction, as the desktop build has always drawn them. They wait
            // in the velocity's lanes for the second pass.
            const float speed = random.Range(speedMin, speedMax);
            const Heading heading = DrawHeading<FLAT>(aim, random);
            const float lifetime = random.Range(lifetimeMin, lifetimeMax);
            p.motion = Vec4(heading.around, heading.c, speed, lifetime);
            p.angle = random.Range(0.0f, 2.0f * math::PI);
            p.spin = random.Range(spinMin, spinMax) * math::DEG2RAD;
            p.sizeScale = 1.0f - sizeJitter * random.Value();
            p.phase = random.Range(0.0f, 2.0f * math::PI);
            p.burst = slot;
            p.tint = static_cast<uint8_t>(paletteSize > 0 ? random.Range(0, paletteSize) : 0);
        }
        // The directions in a second pass: their sine and cosine are calls, and around a call every
        // float the draws hold would go to memory and back.
        for (uint32_t i = 0; i < count; ++i) {
            Particle& p = first[i];
            const Vec3 velocity = Direction<FLAT>(aim, {p.motion.x, p.motion.y}) * p.motion.z * scale;
            p.motion = Vec4(velocity, p.motion.w);
        }
    };
    if (aim.flat) {
        launch(std::true_type{});
    } else {
        launch(std::false_type{});
    }
    _random = random;
    _end += count;
    _live += count;
    _bursts[slot].live = count;
}

// The oldest particles make way, so that the newest burst is drawn whole.
void ParticleSystem::MakeRoom(uint32_t count) {
    if (_end + count <= Capacity()) return;
    Pack();
    if (_live + count <= Capacity()) return;
    const uint32_t drop = _live + count - Capacity();
    for (uint32_t i = 0; i < drop; ++i) {
        Burst& burst = _bursts[_particles[i].burst];
        if (--burst.live == 0) Release(_particles[i].burst);
    }
    std::memmove(_particles.data(), _particles.data() + drop, (_live - drop) * sizeof(Particle));
    _live -= drop;
    _begin = 0;
    _end = _live;
    _dropped += drop;
}

// ---------------------------------------------------------------- ending

void ParticleSystem::Stop(ParticleBurst handle) {
    if (Find(handle) != nullptr) Remove(static_cast<uint16_t>(handle.slot));
}

void ParticleSystem::Clear() {
    for (uint32_t i = 0; i < _bursts.size(); ++i)
        if (_bursts[i].inUse) Release(i);
    _live = 0;
    _begin = 0;
    _end = 0;
}

void ParticleSystem::Remove(uint16_t slot) {
    for (uint32_t i = _begin; i < _end; ++i) {
        if (_particles[i].burst != slot) continue;
        _particles[i].burst = ENDED;
        --_live;
    }
    Release(slot);
}

void ParticleSystem::Pack() const {
    if (_begin == 0 && _end == _live) return;
    uint32_t write = 0;
    for (uint32_t i = _begin; i < _end; ++i) {
        if (_particles[i].burst == ENDED) continue;
        if (write != i) _particles[write] = _particles[i];
        ++write;
    }
    _begin = 0;
    _end = write;
}

void ParticleSystem::Release(uint32_t slot) {
    Burst& burst = _bursts[slot];
    burst.inUse = false;
    burst.live = 0;
    burst.follow.Reset();
    if (burst.following) --_followers;
    burst.following = false;
    if (++burst.generation == 0) burst.generation = 1;
    _freeBursts.push_back(slot);
}

const ParticleSystem::Burst* ParticleSystem::Find(ParticleBurst handle) const {
    if (!handle.IsSet() || handle.slot >= _bursts.size()) return nullptr;
    const Burst& burst = _bursts[handle.slot];
    return burst.inUse && burst.generation == handle.generation ? &burst : nullptr;
}

uint32_t ParticleSystem::LiveCount(ParticleBurst handle) const {
    const Burst* burst = Find(handle);
    return burst != nullptr ? burst->live : 0;
}

// ---------------------------------------------------------------- stepping

void ParticleSystem::TrimBurstEnd() {
    while (_burstEnd > 0 && !_bursts[_burstEnd - 1].inUse)
        --_burstEnd;
}

void ParticleSystem::Follow() {
    // Past the last burst that follows, there is nothing to do.
    uint32_t left = _followers;
    for (uint32_t i = 0; left > 0 && i < _burstEnd; ++i) {
        Burst& burst = _bursts[i];
        if (!burst.following) continue;
        --left;
        if (const Transform* target = burst.follow.Get()) {
            burst.origin = target->Position() + burst.offset;
        } else {
            burst.following = false; // gone: play on where it was last seen
            burst.follow.Reset();
            --_followers;
        }
    }
}

// Frames mostly have one length: a burst's motion is worked out again only when it changes.
void ParticleSystem::WorkOutMotion(float dt) {
    for (size_t i = 0; i < _burstEnd; ++i) {
        const Burst& burst = _bursts[i];
        Motion& m = _motion[i];
        if (!burst.inUse || m.dt == dt) continue;
        const float damping = burst.drag > 0.0f ? std::exp(-burst.drag * dt) : 1.0f;
        m.fall = Vec4(burst.gravity * (0.5f * dt * dt), dt);
        m.boost = Vec4(burst.gravity * dt, 0.0f);
        m.damping = Vec4(damping, damping, damping, 1.0f);
        m.dt = dt;
    }
    _motionDt = dt;
}

void ParticleSystem::Step(float deltaTime) {
    if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime) || _live == 0) return;
    TrimBurstEnd();
    Follow();
    const float dt = deltaTime;
    if (dt != _motionDt) WorkOutMotion(dt);
    // Constant gravity integrates exactly whatever the frame time. The ended particles are marked
    // where they stand; the rest keep their order (oldest first).
    const Vec4 lanes(dt, dt, dt, 0.0f);
    const Motion* const motion = _motion.data();
    Particle* const end = _particles.data() + _end;
    uint32_t ended = 0;
    for (Particle* p = _particles.data() + _begin; p != end; ++p) {
        const uint32_t slot = p->burst;
        if (slot == ENDED) continue;
        const Motion& m = motion[slot];
        p->place += p->motion * lanes + m.fall;
        if (p->place.w >= p->motion.w) {
            if (--_bursts[slot].live == 0) Release(slot);
            p->burst = ENDED;
            ++ended;
            continue;
        }
        p->motion = (p->motion + m.boost) * m.damping;
        p->angle += p->spin * dt;
    }
    _live -= ended;
    if (_live == 0) {
        _begin = 0;
        _end = 0;
        return;
    }
    // The oldest end first: the ended ones at the front are passed over from now on.
    while (_particles[_begin].burst == ENDED)
        ++_begin;
    if (_end - _begin - _live >= _live) Pack();
}

ParticleSample ParticleSystem::Sample(uint32_t index) const {
    BAKELINE_ASSERT(index < _live, "ParticleSystem::Sample: no particle at that index");
    Pack();
    const Particle& p = _particles[index];
    const Burst& burst = _bursts[p.burst];
    const float age = p.place.w;
    const float t = std::min(age / p.motion.w, 1.0f);
    ParticleSample s;
    s.position = burst.origin + Vec3(p.place);
    s.size = (burst.sizeStart + (burst.sizeEnd - burst.sizeStart) * t) * p.sizeScale;
    s.color = glm::mix(burst.colorStart, burst.colorEnd, t);
    const float fade =
        burst.fadeFrom < 1.0f ? math::Clamp01((t - burst.fadeFrom) / (1.0f - burst.fadeFrom)) : 0.0f;
    s.color.a = burst.colorStart.a + (burst.colorEnd.a - burst.colorStart.a) * fade;
    s.color *= burst.palette[p.tint];
    s.angle = p.angle;
    if (burst.flutter > 0.0f)
        s.stretch = std::max(THINNEST, std::abs(std::cos(2.0f * math::PI * burst.flutter * age + p.phase)));
    s.shape = burst.shape;
    s.blend = burst.blend;
    s.space = burst.space;
    return s;
}

} // namespace platform
