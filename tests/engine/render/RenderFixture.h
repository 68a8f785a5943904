#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RgbImage.h"
#include "tests/support/TestWorld.h"

namespace render_test {

using namespace engine;

// Calls draw from OnGUI, where the interface adds to the frame's overlay.
class GuiHook : public Behaviour {
public:
    void OnGUI() override {
        if (draw) draw();
    }
    std::function<void()> draw;
};

inline testing_support::TestWorld::Options Offscreen(int width = 160, int height = 120) {
    testing_support::TestWorld::Options options;
    options.render = RenderBackendKind::Offscreen;
    options.width = width;
    options.height = height;
    return options;
}

// Pictures drawn with real GL offscreen: a camera at the origin looking along +z over a black
// background, and light that shows colours as they are (white ambient, no sun, no fog) unless a
// test changes it.
class Picture : public ::testing::Test {
protected:
    Picture() : world_(Offscreen()) {
        GameObject* eye = GameObject::Create("Eye");
        eye->SetTag("MainCamera");
        camera_ = eye->AddComponent<Camera>();
        camera_->clearFlags = CameraClearFlags::SolidColor;
        camera_->backgroundColor = Color::black;
        settings_ = GameObject::Create("Settings")->AddComponent<RenderSettings>();
        settings_->ambientLight = Color::white;
        settings_->fog = false;
    }

    void SetUp() override { ASSERT_TRUE(world_.render().hasPicture()) << "no offscreen GL: " << LogText(); }

    GameObject* Box(const Vector3& position, const Color& color, const Vector3& scale = Vector3::one,
                    const std::string& mesh = "box") {
        GameObject* object = GameObject::Create("Box");
        object->transform()->SetPosition(position);
        object->transform()->SetLocalScale(scale);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->mesh = mesh;
        renderer->color = color;
        return object;
    }

    RgbImage Frame() {
        world_.Step();
        RgbImage image;
        world_.render().ReadFrame(image);
        return image;
    }

    // The pixel under a screen point (origin bottom left) in an image whose row 0 is the top.
    static Color32 At(const RgbImage& image, const Vector3& screenPoint) {
        const int x = static_cast<int>(screenPoint.x);
        const int y = image.height - 1 - static_cast<int>(screenPoint.y);
        return image.GetPixel(x, y);
    }

    std::string LogText() {
        std::string text;
        for (const auto& line : world_.log().Lines()) text += line + "\n";
        return text;
    }

    testing_support::TestWorld world_;
    Camera* camera_ = nullptr;
    RenderSettings* settings_ = nullptr;
};

inline bool Near(Color32 a, Color32 b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline int Brightness(Color32 c) { return c.r + c.g + c.b; }

}  // namespace render_test
