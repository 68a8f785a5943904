/*
 * Sets up boxes, lights, settings, particle systems and trails in a TestWorld, runs SceneGatherer
 * over them for one camera, and checks the DrawList3D that comes out. Boxes become instances
 * grouped into mesh batches, particles and trails become quads of four corners, and the sun and
 * settings end up in the list's view. The tests share one fixture: they change the scene first,
 * then call Run(), which gathers into the same list again. The expected numbers follow from the
 * fixture's camera, so changing its field of view, far plane or screen size changes them too.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList3D.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneGatherer.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// The render front on the null back-end: a camera at the origin looking along +z, 90 degrees up
// and down on the 1280 x 720 screen, far plane at 100.
class Gather : public ::testing::Test {
protected:
    // Members are built before this body runs, so world_ is already there to receive the camera
    // object.
    Gather() {
        camera_ = GameObject::Create("Eye")->AddComponent<Camera>();
        // Half of 90 degrees has a tangent of 1, so the view reaches as far up and down as it is
        // deep. Half the screen height, 360 pixels, therefore covers one metre at a depth of one
        // metre.
        camera_->fieldOfView = 90;
        camera_->farClipPlane = 100;
    }

    // Returns the renderer rather than the object, so a test can disable it, resolve its mesh, or
    // reach its object to deactivate or destroy it.
    MeshRenderer* Box(const Vector3& position, const std::string& mesh = "box", const Vector3& scale = Vector3::one) {
        GameObject* object = GameObject::Create("Box");
        object->transform()->SetPosition(position);
        object->transform()->SetLocalScale(scale);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->mesh = mesh;
        return renderer;
    }

    // Hands out a reference to list_, which the next call fills again, so finish reading one
    // result before gathering the next.
    const DrawList3D& Run() {
        gatherer_.Gather(*camera_, world_.render().meshes(), list_);
        return list_;
    }

    // Declared first and so destroyed last: the gatherer and the list go while the world and its
    // meshes still exist.
    TestWorld world_;
    Camera* camera_ = nullptr;
    SceneGatherer gatherer_;
    DrawList3D list_;
};

TEST_F(Gather, KeepsTheRenderersWhoseBoundingSphereMeetsTheView) {
    // A unit box's sphere has radius sqrt(3)/2 (0.87). At 90 degrees the top edge at depth z is at
    // height z, the side edge at z * 16/9; distances count square to those slanted planes, so at
    // z = 10 a box is culled above y = 11.22 and right of x = 19.54.
    struct Case {
        Vector3 position;
        Vector3 scale;
        bool drawn;
        const char* what;
    };
    // The limits come from the radius times the slant of the edge plane: 10 + 0.87 * sqrt(2) =
    // 11.22 upwards, and (160 + 0.87 * sqrt(81 + 256)) / 9 = 19.54 sideways. The box scaled by 8
    // has radius 6.93, while its centre at y = 13 lies 3 / sqrt(2) = 2.12 outside the top plane,
    // so it reaches in.
    const Case cases[] = {
        {{0, 0, 10}, Vector3::one, true, "straight ahead"},
        {{0, 0, -10}, Vector3::one, false, "behind"},
        {{0, 0, 0.5f}, Vector3::one, true, "around the near plane"},
        {{0, 0, 100.5f}, Vector3::one, true, "its sphere reaching back over the far plane"},
        {{0, 0, 102}, Vector3::one, false, "beyond the far plane"},
        {{0, 11.1f, 10}, Vector3::one, true, "above the top edge by less than its radius"},
        {{0, 11.4f, 10}, Vector3::one, false, "above the top edge by more than its radius"},
        {{19.4f, 0, 10}, Vector3::one, true, "right of the side edge by less than its radius"},
        {{19.7f, 0, 10}, Vector3::one, false, "right of the side edge by more than its radius"},
        {{0, 13, 10}, Vector3(8, 8, 8), true, "far above, but scaled up to reach in"},
    };
    for (const Case& c : cases) {
        MeshRenderer* box = Box(c.position, "box", c.scale);
        const DrawList3D& list = Run();
        EXPECT_EQ(list.instances().size(), c.drawn ? 1u : 0u) << c.what;
        // The box has to go at once, as no frame runs between the cases and a leftover one would
        // be counted in the next case.
        Object::DestroyImmediate(box->gameObject());
    }
}

TEST_F(Gather, LeavesOutDisabledRenderersAndInactiveObjectsAndGroupsTheRestByMesh) {
    const char* meshes[] = {"box", "sphere", "box", "cone", "sphere", "box"};
    // The x positions run from -3 to 2, well inside the view at depth 10, and encode the index i
    // so that an instance can be traced back to its entry in meshes.
    for (int i = 0; i < 6; ++i) Box(Vector3(static_cast<float>(i) - 3, 0, 10), meshes[i]);
    // This box and the next stand in view with the default mesh, so gathering either by mistake
    // would raise the instance count and the "box" batch.
    Box(Vector3(0, 1, 10))->SetEnabled(false);
    Box(Vector3(0, 2, 10))->gameObject()->SetActive(false);

    const DrawList3D& list = Run();
    ASSERT_EQ(list.instances().size(), 6u);
    ASSERT_EQ(list.batches().size(), 3u);
    // Tracks where the next batch must start: the batches have to follow one another through the
    // instance list without gaps or overlaps, ending at 6.
    std::uint32_t next = 0;
    for (const MeshBatch3D& batch : list.batches()) {
        EXPECT_EQ(batch.firstInstance, next);
        next += batch.instanceCount;
        const int expected = batch.mesh->name == "box" ? 3 : batch.mesh->name == "sphere" ? 2 : 1;
        EXPECT_EQ(static_cast<int>(batch.instanceCount), expected) << batch.mesh->name;
        // Each instance is the translation of a renderer of that mesh.
        for (std::uint32_t i = batch.firstInstance; i < batch.firstInstance + batch.instanceCount; ++i) {
            // Element 3 of rows holds the x translation, so adding 3 undoes the offset used above:
            // x = -2 gives index 1, a "sphere". The positions are whole numbers, so the cast loses
            // nothing.
            const int index = static_cast<int>(list.instances()[i].rows[3]) + 3;
            EXPECT_EQ(batch.mesh->name, meshes[index]);
        }
    }
    EXPECT_EQ(next, 6u);
}

TEST_F(Gather, DrawsCurvedMeshesThatShowSmallWithTheirFarVersion) {
    // 360 pixels per metre at a metre: a unit sphere (radius 0.5) shows 180 / distance pixels in
    // radius, so it turns far beyond 15 metres; four times larger, beyond 60.
    struct Case {
        const char* mesh;
        float distance;
        float scale;
        bool far;
    };
    // Both limits are a radius of 12 pixels: 180 / 14.5 = 12.4 keeps the full sphere and 180 /
    // 15.5 = 11.6 takes the far one, while at scale 4, 720 / 70 = 10.3 is far as well. The box
    // keeps its mesh at 90 metres because it has no curves to simplify, and at 0.2 metres the
    // camera is inside the sphere.
    const Case cases[] = {
        {"sphere", 10, 1, false}, {"sphere", 14.5f, 1, false}, {"sphere", 15.5f, 1, true},
        {"sphere", 90, 1, true},  {"sphere", 40, 4, false},    {"sphere", 70, 4, true},
        {"cone", 50, 1, true},    {"box", 90, 1, false},       {"sphere", 0.2f, 1, false},
    };
    for (const Case& c : cases) {
        MeshRenderer* renderer = Box(Vector3(0, 0, c.distance), c.mesh, Vector3::one * c.scale);
        // Resolves the full mesh by the renderer's name from the same library that Run() gathers
        // with, so the pointers can be compared directly.
        const Mesh& near = *renderer->ResolveMesh(world_.render().meshes());
        const DrawList3D& list = Run();
        ASSERT_EQ(list.batches().size(), 1u) << c.mesh << " at " << c.distance;
        const Mesh* expected = c.far ? near.far.get() : &near;
        // Stops a mesh without a far version from being reported as a wrong choice of detail.
        ASSERT_NE(expected, nullptr) << c.mesh;
        EXPECT_EQ(list.batches()[0].mesh, expected) << c.mesh << " at " << c.distance << " scaled " << c.scale;
        Object::DestroyImmediate(renderer->gameObject());
    }
}

TEST_F(Gather, ReadsTheSunAndTheSettingsIntoTheView) {
    camera_->clearFlags = CameraClearFlags::SolidColor;
    camera_->backgroundColor = Color(0.1f, 0.2f, 0.3f);
    GameObject* sunObject = GameObject::Create("Sun");
    sunObject->transform()->SetEulerAngles(Vector3(90, 0, 0));  // shining straight down
    auto* sun = sunObject->AddComponent<Light>();
    sun->color = Color(1, 0.5f, 0.25f);
    sun->intensity = 2;
    auto* settings = GameObject::Create("Settings")->AddComponent<RenderSettings>();
    settings->ApplyLook(RenderLook::Night);

    const DrawList3D::View& view = Run().view();
    EXPECT_EQ(view.clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(view.backgroundColor, camera_->backgroundColor);
    // The view stores the direction to the light, the reverse of the way it shines, so a sun
    // shining down gives +y.
    EXPECT_NEAR(view.towardsLight.y, 1, 1e-5f);
    // The sun's intensity of 2 and the look's own light scale multiply together, and the product
    // scales each colour channel.
    const float scale = 2 * Environment::For(RenderLook::Night).lightScale;
    EXPECT_NEAR(view.lightColor.r, 1 * scale, 1e-5f);
    EXPECT_NEAR(view.lightColor.g, 0.5f * scale, 1e-5f);
    EXPECT_NEAR(view.lightColor.b, 0.25f * scale, 1e-5f);
    EXPECT_EQ(view.environment.skyTopColor, Environment::For(RenderLook::Night).skyTopColor);
    EXPECT_EQ(view.environment.fogEndDistance, Environment::For(RenderLook::Night).fogEndDistance);

    // With no enabled light the light colour falls to black, and with no enabled settings the
    // environment falls back to the Day look.
    sun->SetEnabled(false);
    settings->SetEnabled(false);
    const DrawList3D::View& dark = Run().view();
    EXPECT_EQ(dark.lightColor, Color::black);
    EXPECT_EQ(dark.environment.skyTopColor, Environment::For(RenderLook::Day).skyTopColor);
}

TEST_F(Gather, ParticlesBecomeCameraFacingQuadsOfTheirSizeInTheirBlendList) {
    camera_->transform()->SetEulerAngles(Vector3(0, 90, 0));  // looking along +x: right is -z
    for (bool additive : {false, true}) {
        GameObject* object = GameObject::Create("Smoke");
        object->transform()->SetPosition(Vector3(10, 0, 0));
        auto* system = object->AddComponent<ParticleSystem>();
        // No emission and no speed leave just the particles from Emit, resting at the object's
        // position. Equal start and end sizes keep their age from mattering.
        system->emissionRate = 0;
        system->startSpeed = 0;
        system->startSize = additive ? 4.0f : 2.0f;
        system->endSize = system->startSize;
        system->additive = additive;
        system->Emit(additive ? 3 : 5);
    }
    const DrawList3D& list = Run();
    // Counts both blend lists together: 5 plain particles and 3 additive ones, at four corners
    // each, give the 20 and 12 quad vertices below.
    EXPECT_EQ(list.particleCount(), 8);
    for (bool additive : {false, true}) {
        const auto& quads = list.quads(additive);
        ASSERT_EQ(quads.size(), additive ? 12u : 20u);
        const float half = additive ? 2.0f : 1.0f;
        for (std::size_t q = 0; q < quads.size(); q += 4) {
            // Top left, top right, bottom right, bottom left, around the particle at (10, 0, 0).
            const Vector3 expected[4] = {{10, half, half}, {10, half, -half}, {10, -half, -half}, {10, -half, half}};
            for (int k = 0; k < 4; ++k) {
                EXPECT_NEAR((quads[q + k].position - expected[k]).magnitude(), 0, 1e-4f) << additive << " " << k;
            }
        }
    }
}

TEST_F(Gather, TrailsBecomeRibbonsSquareToTheEyeNarrowingAndFadingWithAge) {
    // From this height the trail lies 50 below the eye at depth 20, where the view reaches down
    // just 20. Its quads are expected all the same, so trails are not culled like boxes.
    camera_->transform()->SetPosition(Vector3(0, 50, 0));
    GameObject* object = GameObject::Create("Missile");
    auto* trail = object->AddComponent<TrailRenderer>();
    // With a lifetime of one second, a point's age in seconds is also the fraction by which it has
    // narrowed and faded.
    trail->time = 1;
    trail->startWidth = 2;
    trail->endWidth = 0;
    trail->startColor = Color(1, 1, 1, 1);
    trail->endColor = Color(1, 1, 1, 0);
    trail->minVertexDistance = 0.1f;
    for (int i = 0; i < 4; ++i) {
        object->transform()->SetPosition(Vector3(static_cast<float>(i) * 5, 0, 20));
        // Each step of 5 metres exceeds minVertexDistance, so each frame adds one point; four
        // points make three segments of one quad each.
        world_.Step();
    }
    ASSERT_EQ(trail->points().size(), 4u);
    const DrawList3D& list = Run();
    const auto& quads = list.quads(false);
    ASSERT_EQ(quads.size(), 3u * 4);
    EXPECT_TRUE(list.quads(true).empty());
    // Ages are measured against the time stored in the view, the clock the gathered ribbon has to
    // agree with.
    const float now = list.view().time;
    for (std::size_t q = 0; q < 3; ++q) {
        for (std::size_t end = 0; end < 2; ++end) {
            const TrailRenderer::Point& point = trail->points()[q + end];
            // Corners 0 and 1 sit across point q, corners 3 and 2 across point q + 1.
            const Vector3& a = quads[q * 4 + (end == 0 ? 0 : 3)].position;
            const Vector3& b = quads[q * 4 + (end == 0 ? 1 : 2)].position;
            const float age = std::clamp(now - point.born, 0.0f, 1.0f);
            // Width runs from 2 down to 0: a point aged 0.25 is 1.5 wide and has an alpha of about
            // 191.
            EXPECT_NEAR((a - b).magnitude(), 2 * (1 - age), 1e-3f) << q << " " << end;
            EXPECT_NEAR(((a + b) * 0.5f - point.position).magnitude(), 0, 1e-4f);
            const Vector3 across = (b - a).normalized();
            // A ribbon narrowed to nearly nothing has no usable direction across, so the angle
            // checks are skipped for it.
            if ((a - b).magnitude() > 1e-3f) {
                EXPECT_NEAR(Vector3::Dot(across, Vector3::right), 0, 1e-4f);  // square to the trail
                EXPECT_NEAR(Vector3::Dot(across, (list.view().cameraPosition - point.position).normalized()), 0, 1e-4f);
            }
            const Color32 colour = quads[q * 4 + (end == 0 ? 0 : 3)].color;
            EXPECT_NEAR(colour.a, 255 * (1 - age), 1.0f);
        }
    }
}

}  // namespace
