/*
 * Checks where a camera projects world points and which camera counts as the main one, in a world
 * with the null renderer. Projection results are pixels from the bottom left, with the distance
 * along the view direction as z.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

TEST(CameraProjection, WorldToScreenPointWorksWithTheNullRenderer) {
    TestWorld world;
    EXPECT_EQ(world.render().backend(), RenderBackendKind::Null);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    GameObject* eye = GameObject::Create("Eye");
    eye->transform()->SetPosition(Vector3(0, 10, 0));
    eye->transform()->SetEulerAngles(Vector3(0, 90, 0));  // looking along +x
    auto* camera = eye->AddComponent<Camera>();
    camera->fieldOfView = 90;

    // The point lies 25 straight ahead, so it lands in the middle of 1280 by 720, at 640 and 360,
    // with depth 25.
    const Vector3 ahead = camera->WorldToScreenPoint(Vector3(25, 10, 0));
    EXPECT_NEAR(ahead.x, 640, 1e-3f);
    EXPECT_NEAR(ahead.y, 360, 1e-3f);
    EXPECT_NEAR(ahead.z, 25, 1e-4f);
    // At 90 degrees the top edge is as high as it is far; right is -z when looking along +x.
    const Vector3 top = camera->WorldToScreenPoint(Vector3(25, 35, 0));
    EXPECT_NEAR(top.y, 720, 1e-2f);
    // The scale is 360 pixels for an offset equal to the depth, so 10 to the right at depth 25
    // gives about 640 + 144. Only the direction is checked.
    const Vector3 right = camera->WorldToScreenPoint(Vector3(25, 10, -10));
    EXPECT_GT(right.x, 640);
    // A negative z is how a caller recognises a point behind the camera.
    const Vector3 behind = camera->WorldToScreenPoint(Vector3(-5, 10, 0));
    EXPECT_NEAR(behind.z, -5, 1e-4f);
}

TEST(CameraProjection, MainIsTheEnabledCameraTaggedMainCamera) {
    TestWorld world;
    EXPECT_EQ(Camera::main(), nullptr);
    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* chase = GameObject::Create("Chase");
    chase->SetTag("MainCamera");
    auto* camera = chase->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Enabled again first, so that the inactive object alone is what rules the camera out.
    camera->SetEnabled(true);
    chase->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
    EXPECT_EQ(Camera::allCameras().front(), other);
}

}  // namespace
