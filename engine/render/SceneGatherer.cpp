/*
 * Fills a DrawList3D with what one camera sees, starting from an emptied list. The view goes in
 * first, because the trail pass reads the eye position and the time back from the list. Renderers,
 * water, particles and trails follow, each pass walking the enabled objects of its type; only
 * renderers are tested against the view here.
 */
#include "engine/render/SceneGatherer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scratch.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList3D.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WaterRenderer.h"

namespace engine {

void SceneGatherer::Gather(const Camera& camera, MeshLibrary& library, DrawList3D& list) {
    list.Clear();
    DrawList3D::View view;
    view.viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    view.cameraPosition = camera.transform()->position();
    view.clearFlags = camera.clearFlags;
    view.backgroundColor = camera.backgroundColor;
    view.environment = RenderSettings::Current();
    // With no sun the view keeps its default light. The environment must be filled in by now,
    // since its lightScale multiplies the sun's intensity.
    if (const Light* sun = Light::sun()) {
        view.towardsLight = -sun->transform()->forward();
        view.lightColor = sun->color * (sun->intensity * view.environment.lightScale);
    }
    view.time = Time::time();
    list.SetView(view);
    GatherRenderers(camera, library, list);
    GatherWater(list);
    GatherParticles(camera, list);
    GatherTrails(list);
}

void SceneGatherer::GatherRenderers(const Camera& camera, MeshLibrary& library, DrawList3D& list) {
    const Matrix4x4 view = camera.worldToCameraMatrix();
    // Half the view's height and width at depth 1: at 90 degrees tanV is 1, and an aspect of 2
    // makes tanH 2.
    const float tanV = std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float tanH = tanV * camera.aspect();
    // A sphere is outside a side plane when its centre lies beyond it by more than its radius,
    // measured across the slanted plane.
    const float growH = std::sqrt(1 + tanH * tanH), growV = std::sqrt(1 + tanV * tanV);
    Renderer::PieceView pieceView;
    pieceView.eye = camera.transform()->position();
    // With a height of 720 and 90 degrees, 720 / (2 * 1) gives 360 pixels.
    pieceView.pixelsPerMetre = static_cast<float>(Screen::height()) / (2 * tanV);
    Scratch<const Mesh*> pieces;
    for (Renderer* renderer : Renderer::Enabled()) {
        const Transform* t = renderer->transform();
        const Vector3 scale = t->lossyScale();
        const Matrix4x4 model = Matrix4x4::TRS(t->position(), t->rotation(), scale);
        // The largest axis scale keeps the sphere around an unevenly stretched mesh: (1, -3, 2)
        // grows the radius by 3.
        const float grow = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        auto add = [&](const Mesh* mesh) {
            if (!mesh || mesh->indices.empty()) return;
            const Vector3 centre = model.MultiplyPoint3x4(mesh->boundsCentre());
            const float radius = mesh->boundsRadius() * grow;
            const Vector3 v = view.MultiplyPoint3x4(centre);
            if (v.z + radius < camera.nearClipPlane || v.z - radius > camera.farClipPlane) return;
            if (std::abs(v.x) - v.z * tanH > radius * growH || std::abs(v.y) - v.z * tanV > radius * growV) return;
            // Its size on screen picks the near or far version; a sphere around the eye shows large.
            const float distance = v.magnitude();
            // Radius 1 at distance 10 with 360 pixels per metre gives 36 pixels. With the eye
            // inside the sphere, infinity also avoids dividing by a distance of zero.
            const float pixels = distance > radius ? radius * pieceView.pixelsPerMetre / distance : Mathf::Infinity;
            list.AddInstance(mesh->ForScreenRadius(pixels), model, renderer->color);
        };
        // The buffer is shared by all renderers, so the previous one's pieces must go first.
        pieces->clear();
        if (renderer->ResolvePieces(pieceView, *pieces)) {
            for (const Mesh* piece : *pieces) add(piece);
        } else {
            add(renderer->ResolveMesh(library));
        }
    }
    list.SortInstances();
}

void SceneGatherer::GatherWater(DrawList3D& list) {
    for (WaterRenderer* water : WaterRenderer::Enabled()) {
        const Transform* t = water->transform();
        WaterDraw3D draw;
        // The draw holds the mesh's address, so the mesh must live until the list has been drawn.
        draw.mesh = &water->GetMesh();
        draw.model = Matrix4x4::TRS(t->position(), t->rotation(), t->lossyScale());
        draw.color = water->color;
        draw.waveHeight = water->waveHeight;
        draw.waveLength = water->waveLength;
        draw.waveSpeed = water->waveSpeed;
        list.AddWater(draw);
    }
}

// Quads lie parallel to the picture plane, so one pair of camera axes serves all particles.
void SceneGatherer::GatherParticles(const Camera& camera, DrawList3D& list) {
    const Quaternion cameraRotation = camera.transform()->rotation();
    const Vector3 right = cameraRotation * Vector3::right;
    const Vector3 up = cameraRotation * Vector3::up;
    for (ParticleSystem* system : ParticleSystem::Enabled()) {
        if (system->particles().empty()) continue;
        const Transform* t = system->transform();
        const bool local = !system->worldSpace;
        // World-space particles already hold world positions. For local ones the matrix moves only
        // the centre; the quad's size comes from SizeAt without this scale.
        const Matrix4x4 toWorld =
            local ? Matrix4x4::TRS(t->position(), t->rotation(), t->lossyScale()) : Matrix4x4::identity;
        for (const ParticleSystem::Particle& p : system->particles()) {
            const Vector3 centre = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
            const float half = system->SizeAt(p) * 0.5f;
            const Vector3 r = right * half, u = up * half;
            const Color32 color = system->ColorAt(p);
            list.AddQuad(system->additive, centre - r + u, centre + r + u, centre + r - u, centre - r - u, color, color,
                         0, 1);
        }
        list.AddParticles(system->particleCount());
    }
}

void SceneGatherer::GatherTrails(DrawList3D& list) {
    const Vector3 cameraPosition = list.view().cameraPosition;
    const float now = list.view().time;
    for (TrailRenderer* trail : TrailRenderer::Enabled()) {
        const auto& points = trail->points();
        if (points.size() < 2) continue;
        // The floor keeps a trail time of zero from dividing by zero in age.
        const float life = std::max(trail->time, 1e-4f);
        // 0 for a new point, 1 at the end of its life: born 0.5 seconds ago in a life of 2 gives
        // 0.25.
        auto age = [&](std::size_t i) { return std::clamp((now - points[i].born) / life, 0.0f, 1.0f); };
        // Half the width across the ribbon: square to the trail and to the line to the eye.
        auto side = [&](std::size_t i) {
            // The direction runs between the point's two neighbours, which evens out bends; the
            // first and last points stand in for the neighbour they lack.
            const Vector3 along =
                points[std::min(i + 1, points.size() - 1)].position - points[i > 0 ? i - 1 : 0].position;
            const Vector3 toEye = cameraPosition - points[i].position;
            const float width = trail->startWidth + (trail->endWidth - trail->startWidth) * age(i);
            return Vector3::Cross(along, toEye).normalized() * (width * 0.5f);
        };
        auto colour = [&](std::size_t i) {
            return Color32(Color::LerpUnclamped(trail->startColor, trail->endColor, age(i)));
        };
        // Each joint's side is worked out once and used by the quads before and after it, so they
        // share an edge without a gap.
        Vector3 previousSide = side(0);
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const Vector3 nextSide = side(i + 1);
            const Vector3& a = points[i].position;
            const Vector3& b = points[i + 1].position;
            list.AddQuad(trail->additive, a - previousSide, a + previousSide, b + nextSide, b - nextSide, colour(i),
                         colour(i + 1), 0.5f, 0.5f);
            previousSide = nextSide;
        }
    }
}

}  // namespace engine
