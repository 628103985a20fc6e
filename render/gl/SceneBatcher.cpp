/*
 * Turns the live scene into the flat lists that one frame is drawn from. Build sets up the camera
 * first, because Gather measures depth from its position. Gather then puts instance data in
 * _scratch and a small sort key in _pending that points back to it, while blob shadows and the fog
 * colour go straight to the frame. Sort copies the instances into their final order and cuts them
 * into batches. The working vectors are refilled on each build, but _warned lives on, so a missing
 * mesh is reported once per name.
 */
#include "render/gl/SceneBatcher.h"

#include "platform/scene/Animator.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/World.h"
#include "render/model/MeshLibrary.h"
#include "render/model/Motion.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

namespace render {

using platform::Mat4;
using platform::Material;
using platform::Vec3;
using platform::Vec4;

namespace {

// Shadows fade out over this height above the ground and are this dark right on it.
constexpr float SHADOW_FADE_HEIGHT = 3.0f;
constexpr float SHADOW_DARKNESS = 0.38f;
// The ground the blob shadows lie on, a little above it so that they win the depth test.
constexpr float GROUND_Y = 0.0f;
constexpr float SHADOW_LIFT = 0.015f;

const Material DEFAULT_MATERIAL{"default", Vec4(0.9f, 0.9f, 0.9f, 1.0f)};

// Emissive is tested first, so it wins when both flags are set. The result is a float because it
// travels as a vertex attribute, and the mesh fragment shader picks the shading by thresholds at
// 0.5 and 1.5.
float ShadingOf(const Material& m) {
    if (m.emissive) return static_cast<float>(Shading::Emissive);
    if (m.unlit) return static_cast<float>(Shading::Unlit);
    return static_cast<float>(Shading::Lit);
}

} // namespace

Mat4 SceneBatcher::ViewMatrix(const platform::Camera& camera) {
    // Only z turns round between the camera's frame and GL's view space, so the picture agrees
    // with Camera::WorldToScreenPoint and ScreenPointToRay; the mirror flips the triangles' winding.
    return camera.ViewMatrix();
}

SceneBatcher::SceneBatcher(const MeshLibrary& library) : _library(library) {}

// Without a main camera the objects are still gathered and sorted; only the camera fields keep
// what Clear left in them.
void SceneBatcher::Build(platform::World& world, float aspect, Vec4 defaultFog, SceneFrame& out) {
    out.Clear();
    out.fogColor = defaultFog;
    if (platform::Camera* camera = platform::Camera::Main(world)) {
        out.hasCamera = true;
        out.view = ViewMatrix(*camera);
        // The sign is taken from the matrix itself: a negative determinant means that the view
        // mirrors space, which reverses which side of a triangle counts as its front.
        out.mirrored = glm::determinant(glm::mat3(out.view)) < 0.0f;
        // A zero, negative, NaN or infinite aspect becomes 1, so a frame without a usable size
        // cannot spoil the projection.
        out.projection = camera->ProjectionMatrix(aspect > 0.0f && std::isfinite(aspect) ? aspect : 1.0f);
        out.viewProjection = out.projection * out.view;
        out.cameraPosition = camera->GetTransform().Position();
    }
    _scratch.clear();
    _pending.clear();
    for (const auto& object : world.Objects())
        Gather(*object, world, out);
    Sort(out);
}

void SceneBatcher::Gather(platform::GameObject& object, platform::World& world, SceneFrame& out) {
    if (!object.ActiveInHierarchy() || object.IsMarkedForDestroy()) return;
    const platform::MeshRenderer* renderer = object.GetComponent<platform::MeshRenderer>();
    if (renderer == nullptr || !renderer->IsEnabled()) return;
    if (MeshLibrary::IsFog(renderer->mesh)) {
        // The first fog renderer with a material wins. One without materials leaves the default
        // colour and does not claim the fog, so a later one still can.
        if (!out.fogFromScene && !renderer->materials.empty()) {
            out.fogColor = renderer->materials.front().color;
            out.fogFromScene = true;
        }
        return;
    }
    const int mesh = _library.Find(renderer->mesh);
    if (mesh == MeshLibrary::NOT_FOUND) {
        WarnUnknown(world, object, renderer->mesh);
        return;
    }

    MeshInstance instance;
    instance.model = ModelMatrix(object, world.GetTime().time);
    bool transparent = false;
    const int parts = _library.Mesh(mesh).partCount;
    for (int p = 0; p < MeshBuilder::MAX_PARTS; ++p) {
        // Parts past the given materials take the last one; unused slots repeat it harmlessly.
        const size_t count = renderer->materials.size();
        const Material& m =
            count == 0 ? DEFAULT_MATERIAL : renderer->materials[std::min(static_cast<size_t>(p), count - 1)];
        instance.colors[p] = m.color;
        instance.shading[p] = ShadingOf(m);
        // One transparent material makes the whole instance transparent, but only if the mesh has
        // that part: a third, transparent material on a two-part mesh changes nothing.
        if (p < parts) transparent = transparent || m.transparent;
    }
    const Vec3 position(instance.model[3]);
    // The squared distance sorts the same as the distance and saves a root: an offset of (3, 4, 0)
    // gives 25. It is measured to the model's origin, not to the nearest point of the mesh.
    const float depth = glm::dot(position - out.cameraPosition, position - out.cameraPosition);
    // This must come before the push into _scratch, since the current size is the index that the
    // instance is about to get.
    _pending.push_back({mesh, depth, static_cast<uint32_t>(_scratch.size()), transparent});
    _scratch.push_back(instance);
    if (renderer->castsShadow) AddShadow(instance.model, mesh, out);
}

Mat4 SceneBatcher::ModelMatrix(const platform::GameObject& object, double time) const {
    const Mat4& model = object.GetTransform().LocalToWorld();
    const platform::Animator* animator = object.GetComponentInParent<platform::Animator>();
    if (animator == nullptr || !animator->IsActiveAndEnabled() || !Motion::IsKnown(animator->motion))
        return model;
    const Mat4 motion = Motion::At(animator->motion, animator->speed, time, animator->Phase());
    const Mat4& pivot = animator->GetTransform().LocalToWorld();
    // On the animator's own object the general formula below reduces to this, because pivot and
    // model are the same matrix and the inverse cancels out.
    if (&animator->GetGameObject() == &object) return model * motion;
    // Read from the right: place the object in the world, go into the animator's frame, apply the
    // motion there and come back. Everything below one animator thus moves as a rigid whole about
    // its pivot.
    return pivot * motion * glm::inverse(pivot) * model;
}

void SceneBatcher::AddShadow(const Mat4& model, int mesh, SceneFrame& out) const {
    const MeshData& data = _library.Mesh(mesh);
    const Vec3 center = (data.boundsMin + data.boundsMax) * 0.5f;
    const Vec3 half = (data.boundsMax - data.boundsMin) * 0.5f;
    const Vec3 worldCenter(model * Vec4(center, 1.0f));
    // Half extents of the turned box along the world axes.
    const glm::mat3 m(model);
    // The absolute axes add up to the box's reach in each world direction. Half sizes (1, 1, 3)
    // turned 90 degrees about y give (3, 1, 1).
    const Vec3 extent = glm::abs(m[0]) * half.x + glm::abs(m[1]) * half.y + glm::abs(m[2]) * half.z;
    const float bottom = worldCenter.y - extent.y;
    // The margin of 0.1 lets an object sink slightly and keep its shadow: a bottom at -0.05 counts
    // as height 0 and gets full darkness.
    if (bottom < GROUND_Y - 0.1f) return; // fallen below the ground
    const float height = std::max(0.0f, bottom - GROUND_Y);
    // A bottom at 1.5 gives 0.38 * 0.5 = 0.19. From 3.0 upwards alpha is 0 and no shadow is added.
    const float alpha = SHADOW_DARKNESS * std::clamp(1.0f - height / SHADOW_FADE_HEIGHT, 0.0f, 1.0f);
    if (alpha <= 0.0f) return;
    ShadowInstance s;
    // The blob is a little wider than the object so that it shows around the base: a reach of 0.5
    // becomes 0.6. The packing must match what SHADOW_VERTEX unpacks.
    s.centerAndRadiusX = Vec4(worldCenter.x, GROUND_Y + SHADOW_LIFT, worldCenter.z, extent.x * 1.1f + 0.05f);
    s.radiusZAndAlpha = Vec4(extent.z * 1.1f + 0.05f, alpha, 0.0f, 0.0f);
    out.shadows.push_back(s);
}

void SceneBatcher::Sort(SceneFrame& out) {
    // Opaque instances grouped by mesh in creation order (a counting sort), transparent ones after
    // them from far to near.
    const size_t meshes = static_cast<size_t>(_library.Count());
    // Counts are stored one slot up, so after the running sum entry i is where mesh i starts and
    // entry i + 1 where it ends. Opaque counts 2, 0, 3 become 0, 2, 2, 5.
    _perMesh.assign(meshes + 1, 0);
    size_t transparentCount = 0;
    for (const Pending& p : _pending) {
        if (p.transparent)
            ++transparentCount;
        else
            ++_perMesh[static_cast<size_t>(p.mesh) + 1];
    }
    for (size_t i = 1; i <= meshes; ++i)
        _perMesh[i] += _perMesh[i - 1];
    const size_t opaqueCount = _pending.size() - transparentCount;
    out.instances.resize(_pending.size());
    // Batches have to be cut before the copy loop below, which advances these same start values. A
    // mesh with no opaque instances gets no batch.
    for (size_t i = 0; i < meshes; ++i) {
        const uint32_t first = _perMesh[i], end = _perMesh[i + 1];
        if (end > first) out.batches.push_back({static_cast<int>(i), first, end - first, false});
    }
    // The start table doubles as the write position of each mesh, so after the loop its entries no
    // longer hold the starts.
    std::vector<uint32_t>& cursor = _perMesh;
    for (const Pending& p : _pending) {
        if (!p.transparent) out.instances[cursor[static_cast<size_t>(p.mesh)]++] = _scratch[p.instance];
    }
    // Transparent ones far first; ties keep creation order (the instance index is unique, so the
    // order is fixed and the sort needs no buffer).
    _transparent.clear();
    for (const Pending& p : _pending) {
        if (p.transparent) _transparent.push_back(p);
    }
    std::sort(_transparent.begin(), _transparent.end(), [](const Pending& a, const Pending& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.instance < b.instance;
    });
    uint32_t index = static_cast<uint32_t>(opaqueCount);
    for (const Pending& p : _transparent) {
        out.instances[index] = _scratch[p.instance];
        // Only neighbours in depth order may share a batch, or the far-to-near order would break:
        // meshes A, A, B, A give batches of 2, 1 and 1. The transparent test keeps the first one
        // from extending an opaque batch of the same mesh.
        if (!out.batches.empty() && out.batches.back().transparent && out.batches.back().mesh == p.mesh) {
            ++out.batches.back().count;
        } else {
            out.batches.push_back({p.mesh, index, 1, true});
        }
        ++index;
    }
}

void SceneBatcher::WarnUnknown(platform::World& world, const platform::GameObject& object,
                               const std::string& mesh) {
    // Build runs every frame, so without this list a single bad name would fill the log. Other
    // objects with the same missing mesh are skipped silently.
    if (std::find(_warned.begin(), _warned.end(), mesh) != _warned.end()) return;
    _warned.push_back(mesh);
    world.GetLog().Warning(fmt::format(
        "MeshRenderer on '{}': no mesh named '{}'; it is not drawn (see render/model/MeshNames.h)",
        object.name, mesh));
}

} // namespace render
