/*
 * Describes the game's models as lists of simple shapes and writes each model as a JSON file. P()
 * fills in one part, a function per model returns its list, All() joins the lists with names and
 * descriptions, and Json() and WriteAll() turn them into text and files. Positions are the middles
 * of parts and scales their full sizes, with y up and, for craft and weapons, z forward.
 * Neighbouring parts are fitted by hand from these numbers, so changing one size usually means
 * moving the parts next to it.
 */
#include "tools/contentgen/Meshes.h"

#include <array>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace contentgen {
namespace {

using V = std::array<float, 3>;

// Rotation is in degrees. The defaults, no rotation and no glow, are the values that Json() leaves
// out of the file.
Meshes::Part P(const char* shape, V position, V scale, const char* color, V rotation = {0, 0, 0}, float emission = 0) {
    Meshes::Part p;
    p.shape = shape;
    for (int i = 0; i < 3; ++i) {
        p.position[i] = position[i];
        p.scale[i] = scale[i];
        p.rotation[i] = rotation[i];
    }
    p.color = color;
    p.emission = emission;
    return p;
}

// Euler (90, 0, 0) turns a shape's y (a cylinder's length, a cone's tip) to +z, the nose's way.
constexpr V kAlongZ = {90, 0, 0};
// Turns a shape's y to -z instead, for a cone whose tip points to the tail.
constexpr V kBackZ = {-90, 0, 0};

// The parts along the axis meet end to end. The body is 9 long and ends at z = 4.5 and -4.5; the
// nose cone, 2.5 long and centred at 5.75, runs from 4.5 to 7. Behind, the nozzle covers -4.5 to
// -5.3 and the glowing disc the last 0.1 after it. A longer body means moving all of these. Left
// and right parts differ only in the signs of x and yaw.
std::vector<Meshes::Part> PlayerJet() {
    const char* skin = "#7f8c99";
    const char* dark = "#4a525c";
    return {
        P("cylinder", {0, 0, 0}, {1.3f, 9, 1.3f}, skin, kAlongZ),
        P("cone", {0, 0, 5.75f}, {1.3f, 2.5f, 1.3f}, skin, kAlongZ),
        P("sphere", {0, 0.65f, 2.4f}, {0.8f, 0.7f, 2.4f}, "#2a4d7a"),
        // Swept wings: each box yawed so that its tip lies further back.
        P("box", {-3.0f, -0.1f, -0.8f}, {4.8f, 0.18f, 2.2f}, skin, {0, -28, 0}),
        P("box", {3.0f, -0.1f, -0.8f}, {4.8f, 0.18f, 2.2f}, skin, {0, 28, 0}),
        P("box", {-5.0f, -0.05f, -2.0f}, {0.9f, 0.2f, 1.0f}, "#2e6fb8", {0, -28, 0}),
        P("box", {5.0f, -0.05f, -2.0f}, {0.9f, 0.2f, 1.0f}, "#2e6fb8", {0, 28, 0}),
        P("box", {-1.9f, 0, -4.1f}, {2.4f, 0.14f, 1.2f}, skin, {0, -30, 0}),
        P("box", {1.9f, 0, -4.1f}, {2.4f, 0.14f, 1.2f}, skin, {0, 30, 0}),
        P("box", {0, 1.5f, -3.6f}, {0.16f, 2.4f, 1.8f}, skin, {-30, 0, 0}),
        P("box", {-0.85f, -0.2f, 1.0f}, {0.5f, 0.7f, 2.2f}, dark),
        P("box", {0.85f, -0.2f, 1.0f}, {0.5f, 0.7f, 2.2f}, dark),
        P("cylinder", {0, 0, -4.9f}, {1.0f, 0.8f, 1.0f}, "#3a3f45", kAlongZ),
        P("cylinder", {0, 0, -5.35f}, {0.8f, 0.1f, 0.8f}, "#ffb347", kAlongZ, 1),
    };
}

// A delta: triangular wings (wedges on their side), canards and one tall swept fin.
std::vector<Meshes::Part> EnemyInterceptor() {
    // A wing wedge is thin in x and long in y. Turned by 90 degrees about z on the left and -90 on
    // the right, its thin side becomes the height and its y points outwards on both sides. Centred
    // at 3.1 with a span of 5, a wing reaches from 0.6, the body's radius, to 5.6. The canards
    // work the same way.
    const char* skin = "#7d4b3a";
    const char* dark = "#3d2a24";
    return {
        P("cylinder", {0, 0, 0}, {1.2f, 10, 1.2f}, skin, kAlongZ),
        P("cone", {0, 0, 6.25f}, {1.2f, 2.5f, 1.2f}, dark, kAlongZ),
        P("sphere", {0, 0.6f, 3.2f}, {0.75f, 0.6f, 2.0f}, "#1c1c1c"),
        P("wedge", {-3.1f, -0.1f, -1.5f}, {0.22f, 5.0f, 6.5f}, skin, {0, 0, 90}),
        P("wedge", {3.1f, -0.1f, -1.5f}, {0.22f, 5.0f, 6.5f}, skin, {0, 0, -90}),
        P("wedge", {-1.35f, 0, 3.0f}, {0.12f, 1.6f, 1.4f}, dark, {0, 0, 90}),
        P("wedge", {1.35f, 0, 3.0f}, {0.12f, 1.6f, 1.4f}, dark, {0, 0, -90}),
        P("wedge", {0, 2.0f, -3.3f}, {0.18f, 3.0f, 4.0f}, skin),
        P("box", {0, -0.55f, 0.5f}, {1.0f, 0.5f, 4.0f}, dark),
        P("cylinder", {0, 0, -5.3f}, {1.0f, 0.7f, 1.0f}, "#2b2b2b", kAlongZ),
        P("cylinder", {0, 0, -5.7f}, {0.8f, 0.1f, 0.8f}, "#ff6a30", kAlongZ, 1),
    };
}

// Twin engines, straight wings with tip tanks, twin canted fins.
std::vector<Meshes::Part> EnemyStriker() {
    // The tip tanks sit at x = 7.3, where the 6 m wings centred at 4.2 end; each tank ends at z =
    // 0.6 and its cone starts there. The fins' 15 degrees about z have opposite signs so that both
    // lean outwards, and the -25 about x tips their tops back.
    const char* skin = "#6b7048";
    const char* dark = "#3b3f2a";
    return {
        P("cylinder", {-0.9f, 0, -0.5f}, {1.1f, 9, 1.1f}, skin, kAlongZ),
        P("cylinder", {0.9f, 0, -0.5f}, {1.1f, 9, 1.1f}, skin, kAlongZ),
        P("cylinder", {0, 0.2f, 3.0f}, {1.2f, 6, 1.2f}, skin, kAlongZ),
        P("cone", {0, 0.2f, 7.1f}, {1.2f, 2.2f, 1.2f}, dark, kAlongZ),
        P("sphere", {0, 0.9f, 3.8f}, {0.8f, 0.7f, 2.2f}, "#334455"),
        P("box", {-4.2f, 0, -0.5f}, {6, 0.22f, 2.8f}, skin, {0, -10, 0}),
        P("box", {4.2f, 0, -0.5f}, {6, 0.22f, 2.8f}, skin, {0, 10, 0}),
        P("cylinder", {-7.3f, 0, -0.9f}, {0.5f, 3, 0.5f}, dark, kAlongZ),
        P("cylinder", {7.3f, 0, -0.9f}, {0.5f, 3, 0.5f}, dark, kAlongZ),
        P("cone", {-7.3f, 0, 0.9f}, {0.5f, 0.6f, 0.5f}, dark, kAlongZ),
        P("cone", {7.3f, 0, 0.9f}, {0.5f, 0.6f, 0.5f}, dark, kAlongZ),
        P("box", {-1.4f, 1.5f, -4.0f}, {0.15f, 2.2f, 1.6f}, skin, {-25, 0, 15}),
        P("box", {1.4f, 1.5f, -4.0f}, {0.15f, 2.2f, 1.6f}, skin, {-25, 0, -15}),
        P("box", {-2.6f, 0, -4.6f}, {3, 0.15f, 1.4f}, skin, {0, -20, 0}),
        P("box", {2.6f, 0, -4.6f}, {3, 0.15f, 1.4f}, skin, {0, 20, 0}),
        P("cylinder", {-0.9f, 0, -5.05f}, {0.8f, 0.1f, 0.8f}, "#ff8a3a", kAlongZ, 1),
        P("cylinder", {0.9f, 0, -5.05f}, {0.8f, 0.1f, 0.8f}, "#ff8a3a", kAlongZ, 1),
    };
}

// The barrels' 70 degrees about x leave them 20 degrees above +z. From the barrel's middle (y
// 2.75, z 2.07), half its length of 3.5 along that direction ends at y 3.35, z 3.71, which is
// where the thicker muzzle pieces are centred. Turning or lengthening the barrels means working
// out those positions again.
std::vector<Meshes::Part> GunEmplacement() {
    return {
        P("cylinder", {0, 0.5f, 0}, {7, 1, 7}, "#b3a27a"),
        P("cylinder", {0, 1.1f, 0}, {3, 0.4f, 3}, "#555b50"),
        P("sphere", {0, 1.9f, 0}, {2.4f, 1.8f, 2.4f}, "#6b7056"),
        // Twin barrels, forward and 20 degrees up.
        P("cylinder", {-0.35f, 2.75f, 2.07f}, {0.25f, 3.5f, 0.25f}, "#3a3d38", {70, 0, 0}),
        P("cylinder", {0.35f, 2.75f, 2.07f}, {0.25f, 3.5f, 0.25f}, "#3a3d38", {70, 0, 0}),
        P("cylinder", {-0.35f, 3.35f, 3.71f}, {0.38f, 0.4f, 0.38f}, "#2a2c28", {70, 0, 0}),
        P("cylinder", {0.35f, 3.35f, 3.71f}, {0.38f, 0.4f, 0.38f}, "#2a2c28", {70, 0, 0}),
        P("box", {0, 2.2f, 1.05f}, {2.2f, 1.0f, 0.2f}, "#5d624c", {-15, 0, 0}),
        P("box", {2.6f, 1.3f, -1.5f}, {1, 0.6f, 0.6f}, "#4e5a3a"),
        P("box", {-2.4f, 1.3f, -1.9f}, {1, 0.6f, 0.6f}, "#4e5a3a", {0, 30, 0}),
    };
}

// What is left of buildings/bunker (10 x 3 x 8): low broken walls, a fallen roof slab, rubble, embers.
std::vector<Meshes::Part> BunkerDestroyed() {
    // The scorched ground lies at y = 0.03 rather than 0, so that it doesn't share a plane with
    // flat ground at that height. The standing walls keep 1.8 and 1.2 of the bunker's height of 3,
    // and the odd angles on several axes keep the rubble from looking stacked.
    return {
        P("plane", {0, 0.03f, 0}, {16, 1, 14}, "#2b2826"),
        P("box", {-3.5f, 0.9f, 0}, {3, 1.8f, 8}, "#5a5650", {0, 0, 4}),
        P("box", {2.8f, 0.6f, -1}, {4, 1.2f, 6}, "#5f5a52", {0, 8, 6}),
        P("box", {0, 1.4f, 1}, {7, 0.6f, 5}, "#6d6860", {12, 5, -9}),
        P("box", {3.6f, 0.4f, 3.1f}, {1.2f, 0.8f, 1.0f}, "#4c4843", {20, 35, 10}),
        P("box", {-1.2f, 0.35f, -3.6f}, {1.6f, 0.7f, 1.1f}, "#57524c", {-15, 60, 5}),
        P("box", {-5.6f, 0.3f, 2.7f}, {1.0f, 0.6f, 0.9f}, "#4c4843", {10, 15, 25}),
        P("box", {5.3f, 0.25f, -3.4f}, {0.8f, 0.5f, 1.2f}, "#57524c", {0, 75, -20}),
        P("cylinder", {-2.0f, 1.6f, 2.6f}, {0.15f, 3.0f, 0.15f}, "#3a2f2a", {0, 0, 55}),
        P("sphere", {1.0f, 0.4f, 0.5f}, {1.4f, 0.4f, 1.2f}, "#ff6a20", {0, 0, 0}, 0.8f),
        P("sphere", {-2.6f, 0.3f, -1.8f}, {0.8f, 0.3f, 0.8f}, "#ff8030", {0, 0, 0}, 0.8f),
    };
}

// The hull runs from y = 1 to 12 and the flight deck lies on it from 12 to 13. The red band at the
// waterline is 0.2 larger than the hull, so its faces stand just outside the hull's. The bow is a
// box turned by 45 degrees at the hull's front end: its diagonal, 22.6 times the root of 2, is
// about 32, the width of the hull, so the corners meet the sides. The angled strip's top is at
// 13.15, slightly above the deck.
std::vector<Meshes::Part> Carrier() {
    std::vector<Meshes::Part> p = {
        P("box", {0, 1, 0}, {32.2f, 2, 230.2f}, "#7a2a24"),
        P("box", {0, 6.5f, 0}, {32, 11, 230}, "#5d6670"),
        P("box", {0, 6.5f, 115}, {22.6f, 11, 22.6f}, "#5d6670", {0, 45, 0}),
        P("box", {0, 12.5f, 5}, {40, 1, 250}, "#3b3f44"),
        P("box", {-9, 12.65f, -20}, {22, 1, 150}, "#3e4247", {0, -9, 0}),
        P("box", {15, 19, 10}, {7, 12, 30}, "#6b747e"),
        P("box", {15, 26.5f, 14}, {7.5f, 3, 14}, "#6b747e"),
        P("box", {11.2f, 26.5f, 14}, {0.2f, 1.2f, 12}, "#1a2a3a", {0, 0, 0}, 0.3f),
        P("box", {15, 27, 2}, {5, 4, 6}, "#4a5058"),
        P("cylinder", {15, 33, 10}, {0.8f, 10, 0.8f}, "#6b747e"),
        P("box", {15, 36, 10}, {6, 0.6f, 1.2f}, "#4a5058"),
        P("sphere", {15, 38.3f, 10}, {0.5f, 0.5f, 0.5f}, "#ff3020", {0, 0, 0}, 1),
        P("box", {21.5f, 12.6f, -40}, {6, 1.05f, 14}, "#44494f"),
        P("box", {-21.5f, 12.6f, 30}, {6, 1.05f, 14}, "#44494f"),
    };
    // Eleven dashes from z = -100 to 100, resting on the deck's top at y = 13.
    for (int i = -5; i <= 5; ++i) p.push_back(P("box", {0, 13.05f, static_cast<float>(i) * 20.0f}, {0.8f, 0.1f, 8}, "#e8e8e8"));
    for (int i = -3; i <= 3; ++i) {
        const float z = -20.0f + static_cast<float>(i) * 20.0f;
        // The angled line follows the strip's yaw: 0.158 is the tangent of 9 degrees, so x goes
        // from 3.64 at z = -80 to -15.32 at z = 40. At a height of 13.2 the dashes rest on the
        // strip's top at 13.15.
        p.push_back(P("box", {-9.0f - z * 0.158f, 13.2f, z}, {0.8f, 0.1f, 8}, "#f2d04a", {0, -9, 0}));
    }
    return p;
}

// Broken in two, listing and burning, low in the water.
std::vector<Meshes::Part> CarrierDestroyed() {
    // Each half's deck has the same rotation as its hull, so that they lean together; a new tilt
    // must go into both. The bow block uses 49 degrees of yaw, the 45 that make a point plus the 4
    // of its half. The halves roll in opposite directions, 12 and -18 degrees.
    return {
        P("box", {0, 2, -60}, {32, 11, 115}, "#3f4348", {2, 0, 12}),
        P("box", {-1, 12.5f - 10.0f + 6.6f, -60}, {40, 1, 120}, "#2a2d30", {2, 0, 12}),
        P("box", {4, 0.5f, 58}, {32, 11, 110}, "#454a50", {-8, 4, -18}),
        P("box", {4, 6.0f, 115}, {20, 10, 20}, "#454a50", {-8, 49, -18}),
        P("box", {5, 6.8f, 58}, {40, 1, 112}, "#2a2d30", {-8, 4, -18}),
        P("box", {20, 9, -15}, {7, 12, 30}, "#3a3f44", {0, 10, 60}),
        P("cylinder", {27, 6, -2}, {0.8f, 10, 0.8f}, "#3a3f44", {0, 0, 80}),
        P("box", {-14, 3, 5}, {9, 2, 12}, "#2e3134", {20, 30, 40}),
        P("box", {12, 2, 10}, {6, 1.5f, 8}, "#2e3134", {-30, 10, 15}),
        P("sphere", {-4, 9, -40}, {8, 4, 10}, "#ff7a1a", {0, 0, 0}, 1),
        P("sphere", {6, 6, 40}, {6, 3, 8}, "#ff5a10", {0, 0, 0}, 1),
        P("sphere", {2, 1.5f, 0}, {14, 3, 10}, "#ff9a30", {0, 0, 0}, 0.9f),
    };
}

// Two wedges, one turned by 180 degrees, form the roof. They are 3.4 deep but centred 1.5 from the
// ridge, so they overlap by 0.4 there and overhang the walls by 0.2. The door and windows stand
// slightly out from the wall at z = 3, as faces in the same plane would flicker.
std::vector<Meshes::Part> House() {
    return {
        P("box", {0, 2, 0}, {8, 4, 6}, "#d9cdb5"),
        P("wedge", {0, 4.75f, -1.5f}, {8.6f, 1.5f, 3.4f}, "#8b3a2e", {0, 180, 0}),
        P("wedge", {0, 4.75f, 1.5f}, {8.6f, 1.5f, 3.4f}, "#8b3a2e"),
        P("box", {0, 1.1f, 3.02f}, {1.2f, 2.2f, 0.1f}, "#5b3a22"),
        P("box", {-2.5f, 2.3f, 3.02f}, {1.2f, 1.0f, 0.1f}, "#ffe9a8", {0, 0, 0}, 0.6f),
        P("box", {2.5f, 2.3f, 3.02f}, {1.2f, 1.0f, 0.1f}, "#ffe9a8", {0, 0, 0}, 0.6f),
        P("box", {2.5f, 5.2f, -0.8f}, {0.8f, 2.0f, 0.8f}, "#7a6f66"),
    };
}

std::vector<Meshes::Part> Apartment() {
    std::vector<Meshes::Part> p = {
        P("box", {0, 12, 0}, {16, 24, 12}, "#b8b2a8"),
        P("box", {0, 24.3f, 0}, {16.4f, 0.6f, 12.4f}, "#8c877f"),
        P("box", {3, 25.6f, 2}, {3, 2, 3}, "#8c877f"),
    };
    // Eight storeys of 3 m make up the 24 m block. The first window band covers y = 1.2 to 2.4,
    // the last 22.2 to 23.4. One box a little wider than the block shows on all four sides, so a
    // storey needs only one part.
    for (int k = 0; k < 8; ++k) {
        p.push_back(P("box", {0, 1.8f + 3.0f * static_cast<float>(k), 0}, {16.2f, 1.2f, 12.2f}, "#2d3b4a", {0, 0, 0}, 0.35f));
    }
    return p;
}

// The round roof is a cylinder laid along z, which turns its own z scale of 12 into height.
// Centred at y = 6, its lower half disappears inside the walls and the upper half makes an arch
// rising to 12, as wide as the walls.
std::vector<Meshes::Part> Hangar() {
    return {
        P("box", {0, 3, 0}, {30, 6, 40}, "#8a8f94"),
        P("cylinder", {0, 6, 0}, {30, 40, 12}, "#9aa0a6", kAlongZ),
        P("box", {0, 3.5f, 20.05f}, {22, 7, 0.2f}, "#4f5459"),
        P("box", {0, 7.3f, 20.05f}, {22, 0.4f, 0.25f}, "#ffd060", {0, 0, 0}, 0.6f),
    };
}

// The roof slab ends at y = 8.4, where the two vents begin. Doors and lamp strip stick out
// slightly from the wall at x = 10 to stay visible.
std::vector<Meshes::Part> Warehouse() {
    return {
        P("box", {0, 4, 0}, {20, 8, 30}, "#9c8f7a"),
        P("box", {0, 8.2f, 0}, {20.4f, 0.4f, 30.4f}, "#6f665a"),
        P("box", {10.05f, 2.5f, -6}, {0.2f, 5, 4}, "#5a6470"),
        P("box", {10.05f, 2.5f, 0}, {0.2f, 5, 4}, "#5a6470"),
        P("box", {10.05f, 2.5f, 6}, {0.2f, 5, 4}, "#5a6470"),
        P("cylinder", {-4, 9.0f, 8}, {1.2f, 1.2f, 1.2f}, "#7c7f82"),
        P("cylinder", {4, 9.0f, -8}, {1.2f, 1.2f, 1.2f}, "#7c7f82"),
        P("box", {10.05f, 6.2f, 0}, {0.25f, 0.3f, 22}, "#ffe1a0", {0, 0, 0}, 0.5f),
    };
}

// The cones overlap: they cover y = 2 to 6, 4.25 to 7.75 and 6.4 to 9.2. The trunk ends at 3,
// inside the lowest one, so it shows only at the bottom.
std::vector<Meshes::Part> Tree() {
    return {
        P("cylinder", {0, 1.5f, 0}, {0.5f, 3, 0.5f}, "#6b4a2b"),
        P("cone", {0, 4, 0}, {4, 4, 4}, "#2f6b2f"),
        P("cone", {0, 6, 0}, {3, 3.5f, 3}, "#357a35"),
        P("cone", {0, 7.8f, 0}, {2, 2.8f, 2}, "#3d8a3d"),
    };
}

// The big sphere is 2.4 high but centred at y = 1, so the rock reaches a little below the ground
// and doesn't seem to float on a slight slope.
std::vector<Meshes::Part> Rock() {
    return {
        P("sphere", {0, 1, 0}, {4, 2.4f, 3.4f}, "#7b7873", {10, 20, 5}),
        P("box", {1.2f, 0.8f, 0.6f}, {2.2f, 1.8f, 2}, "#6c6964", {25, 40, 15}),
        P("sphere", {-1.3f, 0.6f, -0.8f}, {2.2f, 1.4f, 2}, "#85827c", {0, 70, 10}),
    };
}

// 2.4 km by 50 m along z, with its centre line, threshold stripes, edge lights and an apron.
std::vector<Meshes::Part> Runway() {
    // The three surfaces overlap at their edges and therefore have different heights: 0.3 for the
    // runway, 0.24 for the apron and 0.26 for the piece linking them. With equal tops they would
    // flicker where they cross.
    std::vector<Meshes::Part> p = {
        P("box", {0, 0.15f, 0}, {50, 0.3f, 2400}, "#2e3033"),
        P("box", {65, 0.12f, 0}, {70, 0.24f, 300}, "#44474b"),
        P("box", {30, 0.13f, 0}, {12, 0.26f, 40}, "#3a3c40"),
    };
    // Centre dashes 30 m long every 60 m, so dash and gap are equal. They lie between y = 0.30 and
    // 0.32, directly on the runway.
    for (int i = -19; i <= 19; ++i) p.push_back(P("box", {0, 0.31f, static_cast<float>(i) * 60.0f}, {1, 0.02f, 30}, "#f0f0f0"));
    // Takes the values -1 and 1, one for each end of the runway.
    for (int end = -1; end <= 1; end += 2) {
        for (int k = 0; k < 4; ++k) {
            // Stripes at 4.5, 9.5, 14.5 and 19.5 m, mirrored to make eight at an end. The
            // outermost stops at 20.75, inside the half-width of 25.
            const float x = 4.5f + 5.0f * static_cast<float>(k);
            p.push_back(P("box", {x, 0.31f, static_cast<float>(end) * 1160.0f}, {2.5f, 0.02f, 40}, "#f0f0f0"));
            p.push_back(P("box", {-x, 0.31f, static_cast<float>(end) * 1160.0f}, {2.5f, 0.02f, 40}, "#f0f0f0"));
        }
    }
    for (int i = -12; i <= 12; ++i) {
        // Lamps every 100 m from -1200 to 1200, the full length, placed half a metre outside the
        // paved edge.
        const float z = static_cast<float>(i) * 100.0f;
        p.push_back(P("box", {-25.5f, 0.4f, z}, {0.5f, 0.5f, 0.5f}, "#fff4c0", {0, 0, 0}, 1));
        p.push_back(P("box", {25.5f, 0.4f, z}, {0.5f, 0.5f, 0.5f}, "#fff4c0", {0, 0, 0}, 1));
    }
    return p;
}

// The tower is a stack in which each part starts where the one below ends: shaft to y = 24, cab to
// 28, roof to 28.8, mast to 32.8, then the lamp. A change in one height moves everything above it.
std::vector<Meshes::Part> ControlTower() {
    return {
        P("box", {8, 3, 0}, {12, 6, 10}, "#bdb9ae"),
        P("cylinder", {0, 12, 0}, {5, 24, 5}, "#c9c6bd"),
        P("cylinder", {0, 26, 0}, {9, 4, 9}, "#1f3447", {0, 0, 0}, 0.4f),
        P("cylinder", {0, 28.4f, 0}, {10, 0.8f, 10}, "#8e8b84"),
        P("cylinder", {0, 30.8f, 0}, {0.3f, 4, 0.3f}, "#8e8b84"),
        P("sphere", {0, 33.1f, 0}, {0.6f, 0.6f, 0.6f}, "#ff3020", {0, 0, 0}, 1),
    };
}

// A ring 20 m across, facing z, to fly through.
std::vector<Meshes::Part> FuelRing() {
    std::vector<Meshes::Part> p;
    for (int i = 0; i < 24; ++i) {
        const float degrees = static_cast<float>(i) * 15.0f;
        const float a = degrees * 3.14159265f / 180.0f;
        // Turning a box by its own angle on the ring lays its long side along the circle. At a
        // radius of 10 the 24 boxes are about 2.62 apart, and at 2.7 long they overlap slightly
        // and close the ring. Fewer boxes would have to be longer.
        p.push_back(P("box", {10.0f * std::cos(a), 10.0f * std::sin(a), 0}, {0.8f, 2.7f, 0.8f},
                      i % 2 ? "#ffb000" : "#ffd84a", {0, 0, degrees}, 0.8f));
    }
    return p;
}

// The glowing label sits at z = 0.21, just in front of the body's face at 0.2. The spout is tilted
// by -30 degrees and so leans away from the handle.
std::vector<Meshes::Part> FuelCanister() {
    return {
        P("box", {0, 0.6f, 0}, {0.8f, 1.2f, 0.4f}, "#c62d23"),
        P("box", {0, 1.3f, 0}, {0.5f, 0.15f, 0.2f}, "#8c1f18"),
        P("cylinder", {0.28f, 1.32f, 0}, {0.15f, 0.3f, 0.15f}, "#d9d9d9", {0, 0, -30}),
        P("box", {0, 0.6f, 0.21f}, {0.5f, 0.5f, 0.02f}, "#f2c200", {0, 0, 0}, 0.3f),
    };
}

// Both parts glow fully. The small sphere sits at z = 0.8, the cylinder's front end, and rounds it
// off.
std::vector<Meshes::Part> Bullet() {
    return {
        P("cylinder", {0, 0, 0}, {0.12f, 1.6f, 0.12f}, "#ffd966", kAlongZ, 1),
        P("sphere", {0, 0, 0.8f}, {0.16f, 0.16f, 0.3f}, "#fff2b3", {0, 0, 0}, 1),
    };
}

// The body ends at z = 1.6, where the cone begins, and at -1.6, where the glowing exhaust begins.
// The yellow band is 0.01 wider than the body, enough to show. The tail fins' inner edges lie at
// 0.145, just inside the body's radius of 0.15, so no gap opens.
std::vector<Meshes::Part> Missile() {
    return {
        P("cylinder", {0, 0, 0}, {0.3f, 3.2f, 0.3f}, "#e6e6e6", kAlongZ),
        P("cone", {0, 0, 1.85f}, {0.3f, 0.5f, 0.3f}, "#bfbfbf", kAlongZ),
        P("cylinder", {0, 0, 0.9f}, {0.31f, 0.12f, 0.31f}, "#d9a020", kAlongZ),
        P("box", {-0.32f, 0, -1.3f}, {0.35f, 0.04f, 0.5f}, "#9a9a9a"),
        P("box", {0.32f, 0, -1.3f}, {0.35f, 0.04f, 0.5f}, "#9a9a9a"),
        P("box", {0, -0.32f, -1.3f}, {0.04f, 0.35f, 0.5f}, "#9a9a9a"),
        P("box", {0, 0.32f, -1.3f}, {0.04f, 0.35f, 0.5f}, "#9a9a9a"),
        P("box", {-0.22f, 0, 1.1f}, {0.15f, 0.03f, 0.25f}, "#9a9a9a"),
        P("box", {0.22f, 0, 1.1f}, {0.15f, 0.03f, 0.25f}, "#9a9a9a"),
        P("cylinder", {0, 0, -1.65f}, {0.22f, 0.1f, 0.22f}, "#ff9a3c", kAlongZ, 1),
    };
}

// The tail cone uses kBackZ: its base is inside the body at z = -0.9 and its tip at -1.7. The flat
// fins are two crossed boxes through the axis, so two parts make four fins.
std::vector<Meshes::Part> Bomb() {
    return {
        P("sphere", {0, 0, 0}, {0.6f, 0.6f, 2.2f}, "#4c5a3c"),
        P("cone", {0, 0, -1.3f}, {0.45f, 0.8f, 0.45f}, "#4c5a3c", kBackZ),
        P("box", {0, 0, -1.65f}, {1.1f, 0.05f, 0.5f}, "#3c4830"),
        P("box", {0, 0, -1.65f}, {0.05f, 1.1f, 0.5f}, "#3c4830"),
        P("cylinder", {0, 0, 1.1f}, {0.12f, 0.1f, 0.12f}, "#b0a060", kAlongZ),
        P("cylinder", {0, 0, 0.6f}, {0.62f, 0.08f, 0.62f}, "#e0c020", kAlongZ),
    };
}

// Debris is built around the origin instead of standing on y = 0 like the buildings, so a piece
// turned about its origin tumbles about its middle.
std::vector<Meshes::Part> DebrisPanel() {
    return {
        P("box", {0, 0, 0}, {2.5f, 0.12f, 1.8f}, "#6f7780", {0, 0, 8}),
        P("box", {1.5f, 0.2f, 0.2f}, {1, 0.1f, 1.2f}, "#5d646c", {0, 10, 25}),
        P("box", {-0.6f, 0.08f, -0.5f}, {0.8f, 0.14f, 0.3f}, "#2f3337", {0, 30, 0}),
    };
}

// The cylinder's 80 degrees about z lay it almost flat along x, which is why the broken ends are
// placed at x = 1.3 and -1.2.
std::vector<Meshes::Part> DebrisStrut() {
    return {
        P("cylinder", {0, 0, 0}, {0.3f, 3, 0.3f}, "#4c5157", {0, 0, 80}),
        P("box", {1.3f, 0.25f, 0}, {0.6f, 0.6f, 0.5f}, "#3d4146", {15, 0, 20}),
        P("box", {-1.2f, -0.2f, 0.1f}, {0.4f, 0.8f, 0.15f}, "#5e646b", {0, 40, -30}),
    };
}

// Three boxes at unrelated angles break up the outline; only the small sphere glows.
std::vector<Meshes::Part> DebrisChunk() {
    return {
        P("box", {0, 0, 0}, {1.2f, 0.9f, 1.0f}, "#3a3633", {20, 30, 10}),
        P("box", {0.5f, 0.3f, 0.3f}, {0.7f, 0.6f, 0.8f}, "#4a4540", {-15, 60, 35}),
        P("box", {-0.4f, -0.2f, 0.4f}, {0.6f, 0.5f, 0.5f}, "#2e2a27", {40, 10, -20}),
        P("sphere", {0.1f, 0.35f, -0.35f}, {0.4f, 0.3f, 0.4f}, "#ff6a20", {0, 0, 0}, 0.7f),
    };
}

// Turned like the interceptor's left wing: the wedge's 0.2 becomes its thickness and its 3 the
// span. The colour is the player jet's skin, so the two must be changed together to keep matching.
std::vector<Meshes::Part> DebrisWing() {
    return {
        P("wedge", {0, 0, 0}, {0.2f, 3, 2.4f}, "#7f8c99", {0, 0, 90}),
        P("box", {0.9f, 0.05f, -0.6f}, {0.6f, 0.22f, 1.0f}, "#3a3f45", {0, 25, 10}),
    };
}

// Stands along y, unlike the bullet, missile and bomb, which lie along z. The wider rim is at the
// lower end, y = -0.1.
std::vector<Meshes::Part> CartridgeCase() {
    return {
        P("cylinder", {0, 0, 0}, {0.06f, 0.2f, 0.06f}, "#d4a640"),
        P("cylinder", {0, -0.1f, 0}, {0.07f, 0.015f, 0.07f}, "#b88a2c"),
        P("cone", {0, 0.12f, 0}, {0.06f, 0.05f, 0.06f}, "#c99a38"),
    };
}

// A star of glowing cones along +z, drawn for a frame or two at the gun's mouth.
std::vector<Meshes::Part> MuzzleFlash() {
    // The four small cones open 40 degrees away from +z: two by yaw to the sides, two by tilts of
    // 50 and 130 degrees, which are 90 minus and plus 40, up and down. The large cone starts at z
    // = 0, so the origin belongs at the muzzle.
    return {
        P("cone", {0, 0, 0.6f}, {0.5f, 1.2f, 0.5f}, "#ffd27a", kAlongZ, 1),
        P("sphere", {0, 0, 0.1f}, {0.6f, 0.6f, 0.5f}, "#fff0c0", {0, 0, 0}, 1),
        P("cone", {0.25f, 0, 0.3f}, {0.25f, 0.6f, 0.25f}, "#ff9c33", {90, 40, 0}, 1),
        P("cone", {-0.25f, 0, 0.3f}, {0.25f, 0.6f, 0.25f}, "#ff9c33", {90, -40, 0}, 1),
        P("cone", {0, 0.25f, 0.3f}, {0.25f, 0.6f, 0.25f}, "#ff9c33", {50, 0, 0}, 1),
        P("cone", {0, -0.25f, 0.3f}, {0.25f, 0.6f, 0.25f}, "#ff9c33", {130, 0, 0}, 1),
    };
}

}  // namespace

const std::vector<Meshes::Recipe>& Meshes::All() {
    // The model functions run once, on the first call, and the finished part lists are kept for
    // the whole run. A name includes its subfolder and becomes the path below meshes/.
    static const std::vector<Recipe> recipes = {
        {"aircraft/player_jet", "The player's fighter: swept wings, one fin, 13 m.", PlayerJet()},
        {"aircraft/enemy_interceptor", "An enemy delta with canards and one tall fin.", EnemyInterceptor()},
        {"aircraft/enemy_striker", "An enemy twin-engine jet: straight wings, tip tanks, twin canted fins.", EnemyStriker()},
        {"ground/gun_emplacement", "An anti-aircraft gun in a sandbag ring; barrels along +z.", GunEmplacement()},
        {"buildings/bunker_destroyed", "What is left of buildings/bunker.", BunkerDestroyed()},
        {"ships/carrier", "An aircraft carrier, 260 m, bow along +z, waterline at y = 0.", Carrier()},
        {"ships/carrier_destroyed", "The carrier broken in two, listing and burning.", CarrierDestroyed()},
        {"buildings/house", "A house with a gable roof and lit windows.", House()},
        {"buildings/apartment", "An eight-storey block; window bands glow at night.", Apartment()},
        {"buildings/hangar", "An aircraft hangar with a round roof; doors along +z.", Hangar()},
        {"buildings/warehouse", "A warehouse with loading doors along +x.", Warehouse()},
        {"nature/tree", "A pine.", Tree()},
        {"nature/rock", "A boulder.", Rock()},
        {"airport/runway", "A runway, 2.4 km along z by 50 m, with markings, edge lights and an apron.", Runway()},
        {"airport/control_tower", "An airport control tower with a lit cab.", ControlTower()},
        {"pickups/fuel_ring", "A fuel ring, 20 m across, facing z.", FuelRing()},
        {"pickups/fuel_canister", "A fuel canister.", FuelCanister()},
        {"weapons/bullet", "A tracer round along +z.", Bullet()},
        {"weapons/missile", "A homing missile along +z.", Missile()},
        {"weapons/bomb", "A bomb, nose along +z.", Bomb()},
        {"debris/panel", "A torn skin panel.", DebrisPanel()},
        {"debris/strut", "A broken strut.", DebrisStrut()},
        {"debris/chunk", "A burnt chunk with an ember.", DebrisChunk()},
        {"debris/wing", "A broken-off wing piece.", DebrisWing()},
        {"weapons/cartridge_case", "A spent cartridge case, 20 cm.", CartridgeCase()},
        {"effects/muzzle_flash", "A muzzle flash along +z.", MuzzleFlash()},
    };
    return recipes;
}

std::string Meshes::Json(const Recipe& recipe) {
    // Starting from an explicit array makes a recipe without parts come out as [] instead of null.
    nlohmann::json parts = nlohmann::json::array();
    for (const Part& p : recipe.parts) {
        // In nlohmann::json, braces holding only pairs led by a string make an object, while the
        // lists of three numbers become arrays.
        nlohmann::json part = {{"shape", p.shape},
                               {"position", {p.position[0], p.position[1], p.position[2]}},
                               {"scale", {p.scale[0], p.scale[1], p.scale[2]}},
                               {"color", p.color}};
        // Rotation is written when at least one angle isn't zero, and then with all three numbers.
        // Whoever reads the file has to take a missing rotation or emission as zero.
        if (p.rotation[0] != 0 || p.rotation[1] != 0 || p.rotation[2] != 0) {
            part["rotation"] = {p.rotation[0], p.rotation[1], p.rotation[2]};
        }
        if (p.emission != 0) part["emission"] = p.emission;
        parts.push_back(part);
    }
    // JSON has no comments, so the description is an ordinary entry with a key that looks like
    // one. Keys are sorted, which puts it ahead of the parts.
    const nlohmann::json doc = {{"// about", recipe.about + " Generated by tools/contentgen."}, {"parts", parts}};
    return doc.dump(1);
}

int Meshes::WriteAll(const std::filesystem::path& folder) {
    for (const Recipe& recipe : All()) {
        const std::filesystem::path file = folder / "meshes" / (recipe.name + ".json");
        // Names such as aircraft/player_jet need their own subfolder, so the parent is made for
        // each file. A folder that already exists is no error.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::trunc);
        out << Json(recipe) << '\n';
        // A file that couldn't be opened leaves the stream in the failed state as well, so this
        // one test also catches that. Files finished earlier stay in place.
        if (!out) throw std::runtime_error("cannot write " + file.string());
    }
    return static_cast<int>(All().size());
}

}  // namespace contentgen
