#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Texture.h"

namespace engine {
template <class E>
struct EnumNames;
}  // namespace engine

namespace game {

// Where the radar sits on the screen.
enum class Alignment { None = 0, LeftTop = 1, RightTop = 2, LeftBot = 3, RightBot = 4, MiddleTop = 5, MiddleBot = 6 };

// A square radar drawn with the immediate-mode GUI: a dot for every object of the hunted tags in
// range, north up (or heading up with MapRotation), the player in the middle, over a background
// and under a compass.
class RadarSystem final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<RadarSystem>& t);

    engine::Vector2 inposition = engine::Vector2::zero;  // top-left corner in GUI pixels, placed each frame
    float Size = 400.0f;                                 // side of the square, pixels
    float Distance = 100.0f;                             // range, world units
    float Alpha = 0.5f;
    std::vector<std::shared_ptr<engine::Texture>> Navtexture;  // one dot per entry of EnemyTag
    std::vector<std::string> EnemyTag;
    std::shared_ptr<engine::Texture> NavCompass;
    std::shared_ptr<engine::Texture> NavBG;
    engine::Vector2 PositionOffset = engine::Vector2::zero;
    float Scale = 1.0f;  // world units per radar pixel; 0 or less counts as 1
    Alignment PositionAlignment = Alignment::None;
    bool MapRotation = false;                // heading up instead of north up
    engine::Ref<engine::GameObject> Player;  // at the centre; the radar's own object when not set
    bool Show = true;
    engine::Color ColorMult = engine::Color::white;

    // Callbacks
    void Update() override;
    void OnGUI() override;

    // Queries
    // A world position on the radar, GUI pixels: north (+z) up, east (+x) right, Player at the centre.
    engine::Vector2 WorldToRadar(const engine::Vector3& position) const;
    engine::Vector2 centre() const { return inposition + engine::Vector2(Size * 0.5f, Size * 0.5f); }

private:
    void DrawDots();

    std::vector<engine::GameObject*> tagged_;  // reused by every draw
    bool loggedMissingDot_ = false;
};

}  // namespace game

template <>
struct engine::EnumNames<game::Alignment> {
    static constexpr std::pair<const char*, int> values[] = {{"None", 0},     {"LeftTop", 1},  {"RightTop", 2},
                                                             {"LeftBot", 3},  {"RightBot", 4}, {"MiddleTop", 5},
                                                             {"MiddleBot", 6}};
};
