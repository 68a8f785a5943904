/*
 * Switches lights and settings off and on in a TestWorld and asks after each change which one is
 * in force. Creation order stands for scene order, and the lookups must follow it rather than the
 * order of enabling.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// The sun and the settings are the first enabled ones in scene order, however the others come and go.
TEST(SceneOrder, TheSunIsTheFirstEnabledLightInSceneOrder) {
    TestWorld world;
    Light* lights[3];
    for (Light*& light : lights) light = GameObject::Create("Light")->AddComponent<Light>();
    EXPECT_EQ(Light::sun(), lights[0]);
    lights[0]->SetEnabled(false);
    EXPECT_EQ(Light::sun(), lights[1]);
    // Deactivating the object takes its light out of the running just as disabling the component
    // does.
    lights[1]->gameObject()->SetActive(false);
    EXPECT_EQ(Light::sun(), lights[2]);
    lights[1]->gameObject()->SetActive(true);
    EXPECT_EQ(Light::sun(), lights[1]);  // back in its place, not behind the last
    lights[0]->SetEnabled(true);
    EXPECT_EQ(Light::sun(), lights[0]);
    EXPECT_EQ(Light::Enabled(), (std::vector<Light*>{lights[0], lights[1], lights[2]}));
    // Destroying the first light hands the role to the next enabled one at once, with no frame in
    // between.
    Object::DestroyImmediate(lights[0]->gameObject());
    EXPECT_EQ(Light::sun(), lights[1]);
}

TEST(SceneOrder, TheSettingsInForceAreTheFirstEnabledOnesInSceneOrder) {
    TestWorld world;
    auto* day = GameObject::Create("Day")->AddComponent<RenderSettings>();
    auto* night = GameObject::Create("Night")->AddComponent<RenderSettings>();
    night->ApplyLook(RenderLook::Night);
    const Color dayTop = Environment::For(RenderLook::Day).skyTopColor;
    const Color nightTop = Environment::For(RenderLook::Night).skyTopColor;
    EXPECT_EQ(RenderSettings::Current().skyTopColor, dayTop);
    day->SetEnabled(false);
    EXPECT_EQ(RenderSettings::Current().skyTopColor, nightTop);
    day->SetEnabled(true);
    EXPECT_EQ(RenderSettings::Current().skyTopColor, dayTop);
    // Night is now the last to be enabled; Day must still win because it comes first in the scene.
    night->SetEnabled(false);
    night->SetEnabled(true);
    EXPECT_EQ(RenderSettings::Current().skyTopColor, dayTop);
}

}  // namespace
