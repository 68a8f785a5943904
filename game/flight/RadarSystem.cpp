/*
 * Draws a radar from world positions in the scaled space of HudSpace. Update fills in a missing
 * Player, makes Scale positive and places the square; OnGUI relies on all three. WorldToRadar
 * turns a world position into a point of that space, and DrawDots uses it for each tagged object
 * that passes a range test and a circle test. OnGUI switches between an upright and a turned GUI
 * matrix, so that dots and compass turn together while the background stays upright.
 */
#include "game/flight/RadarSystem.h"

#include <algorithm>

#include "engine/core/Describe.h"
#include "engine/render/Screen.h"
#include "engine/render/TextureLoader.h"
#include "engine/ui/GUI.h"
#include "engine/ui/GUIUtility.h"
#include "game/flight/HudSpace.h"

namespace game {

using engine::GameObject;
using engine::GUI;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

void RadarSystem::Describe(engine::TypeInfo<RadarSystem>& t) {
    t.Field("inposition", &RadarSystem::inposition)
        .Field("Size", &RadarSystem::Size)
        .Field("Distance", &RadarSystem::Distance)
        .Field("Alpha", &RadarSystem::Alpha)
        .Field("Navtexture", &RadarSystem::Navtexture)
        .Field("EnemyTag", &RadarSystem::EnemyTag)
        .Field("NavCompass", &RadarSystem::NavCompass)
        .Field("NavBG", &RadarSystem::NavBG)
        .Field("PositionOffset", &RadarSystem::PositionOffset)
        .Field("Scale", &RadarSystem::Scale)
        .Field("PositionAlignment", &RadarSystem::PositionAlignment)
        .Field("MapRotation", &RadarSystem::MapRotation)
        .Field("Player", &RadarSystem::Player)
        .Field("Show", &RadarSystem::Show)
        .Field("ColorMult", &RadarSystem::ColorMult);
}

void RadarSystem::Update() {
    if (!Player) Player = gameObject();
    // WorldToRadar divides by Scale, so it must be positive before anything is drawn.
    if (Scale <= 0) Scale = 1;

    // Placed in the HUD's space, which is scaled to the window as the rest of the flight display.
    const float w = static_cast<float>(HudSpace::Width()), h = static_cast<float>(HudSpace::Height());
    // Halved as a whole number, so an odd width still gives a whole-pixel middle.
    const float halfW = static_cast<float>(HudSpace::Width() / 2);
    const Vector2 offset = PositionOffset;
    switch (PositionAlignment) {
        case Alignment::None:
            inposition = offset;
            break;
        case Alignment::LeftTop:
            inposition = offset;
            break;
        case Alignment::RightTop:
            // Offsets are added from the left and top edges' point of view in every case, so at
            // the right edge a negative x moves the radar inward.
            inposition = Vector2(w - Size + offset.x, offset.y);
            break;
        case Alignment::LeftBot:
            inposition = Vector2(offset.x, h - Size + offset.y);
            break;
        case Alignment::RightBot:
            inposition = Vector2(w - Size + offset.x, h - Size + offset.y);
            break;
        case Alignment::MiddleTop:
            inposition = Vector2(halfW - Size * 0.5f + offset.x, Size + offset.y);
            break;
        case Alignment::MiddleBot:
            inposition = Vector2(halfW - Size * 0.5f + offset.x, h - Size + offset.y);
            break;
    }
    // Kept whole on the screen, whatever the offsets and the window's size.
    inposition.x = std::clamp(inposition.x, 0.0f, std::max(0.0f, w - Size));
    // The inner max keeps the upper limit from falling below zero, which std::clamp does not
    // allow. In a space 720 high a Size of 400 may start at 320 at most, and a Size of 800 is held
    // at 0.
    inposition.y = std::clamp(inposition.y, 0.0f, std::max(0.0f, h - Size));
}

Vector2 RadarSystem::WorldToRadar(const Vector3& position) const {
    const GameObject* player = Player;
    const Vector3 centre = player ? player->transform()->position() : transform()->position();
    // Half the side in world units, so that dividing by Scale gives back Size / 2. With Size 400
    // and Scale 2, an object 50 east and 30 north lands at (450 / 2, 370 / 2) = (225, 185) from
    // the corner, which is 25 right of the middle and 15 above it. The z difference is subtracted
    // because GUI y grows downward.
    const float half = Size * Scale * 0.5f;
    return Vector2(inposition.x + ((position.x - centre.x) + half) / Scale,
                   inposition.y + (half - (position.z - centre.z)) / Scale);
}

void RadarSystem::DrawDots() {
    const GameObject* player = Player;
    if (!player) return;
    const Vector3 playerPosition = player->transform()->position();
    const Vector2 middle = centre();
    // Distance is multiplied by Scale, so the reach on the radar stays Distance pixels: 100 at
    // Scale 2 is 200 world units.
    const float range = Distance * Scale;
    // Dots shrink when Scale is above 1 but do not grow below it: a 32 pixel dot is drawn at 16
    // for Scale 2.
    const float dotScale = std::max(Scale, 1.0f);
    for (std::size_t i = 0; i < EnemyTag.size(); ++i) {
        // Tags and textures are paired by index; a shorter texture list or an empty entry skips
        // that tag alone.
        const engine::Texture* dot = i < Navtexture.size() ? Navtexture[i].get() : nullptr;
        if (!dot) {
            // One flag serves all tags, so only the first tag found without a texture is named.
            if (!loggedMissingDot_) {
                loggedMissingDot_ = true;
                engine::Debug::LogWarning("RadarSystem on '", gameObject()->name(), "': no Navtexture for the tag '",
                                   EnemyTag[i], "', so its objects are not shown");
            }
            continue;
        }
        GameObject::FindGameObjectsWithTag(EnemyTag[i], tagged_);
        for (const GameObject* object : tagged_) {
            const Vector3 position = object->transform()->position();
            // This distance includes height, so an object far above the player is left out even
            // when it would land near the middle.
            if (Vector3::Distance(position, playerPosition) > range) continue;
            const Vector2 point = WorldToRadar(position);
            // Only dots that stay inside the radar's circle.
            if (Vector2::Distance(point, middle) + static_cast<float>(dot->width() / 2) >= Size * 0.5f) continue;
            const float dw = static_cast<float>(dot->width()) / dotScale;
            const float dh = static_cast<float>(dot->height()) / dotScale;
            // The rectangle is shifted by half the drawn size, which puts the dot's middle on the
            // point.
            GUI::DrawTexture(Rect(point.x - dw * 0.5f, point.y - dh * 0.5f, dw, dh), dot);
        }
    }
}

void RadarSystem::OnGUI() {
    if (!Show) return;
    // The opacity comes from Alpha, and the alpha of ColorMult is not used.
    GUI::color = engine::Color(ColorMult.r, ColorMult.g, ColorMult.b, Alpha);
    const HudSpace space;
    // Taken after the HUD's space has begun, so putting it back removes the turn but keeps the
    // scale. The space itself undoes the scale when the method ends.
    const engine::Matrix4x4 before = GUI::matrix;
    // The heading is that of the radar's own object, even when Player is another one.
    const float heading = transform()->eulerAngles().y;
    const Vector2 middle = centre();

    // The map and its rose turn together, so N always points north on it: heading-up with MapRotation,
    // north-up (rose upright) without. The frame stays upright and so never leaves the screen.
    if (MapRotation) {
        // The pivot is in screen pixels, and the HUD's space is scaled: turn about the centre as drawn.
        const engine::Vector3 pivot = GUI::matrix.MultiplyPoint3x4(engine::Vector3(middle.x, middle.y, 0));
        // The angle is negative so that the direction faced comes to the top: at a heading of 90
        // the map turns a quarter counterclockwise, and east moves from the right to the top. At a
        // scale of 1.5 a middle of (200, 200) gives a pivot of (300, 300).
        engine::GUIUtility::RotateAroundPivot(-heading, Vector2(pivot.x, pivot.y));
    }
    // Kept so that the compass can use the same turn as the dots after the background has been
    // drawn upright between them.
    const engine::Matrix4x4 map = GUI::matrix;
    DrawDots();
    GUI::matrix = before;
    if (NavBG) GUI::DrawTexture(Rect(inposition.x, inposition.y, Size, Size), NavBG);
    GUI::matrix = map;
    if (NavCompass) {
        const float w = static_cast<float>(NavCompass->width()), h = static_cast<float>(NavCompass->height());
        // The compass keeps its texture's own size in HUD pixels, whatever Size is.
        GUI::DrawTexture(Rect(middle.x - w * 0.5f, middle.y - h * 0.5f, w, h), NavCompass);
    }
    // The turns are the radar's own: what other overlays draw after it stays upright.
    GUI::matrix = before;
}

}  // namespace game
