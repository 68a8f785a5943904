#pragma once

#include <string>

#include "engine/core/TypeInfo.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// One coloured piece of a composite mesh: a procedural shape placed inside the mesh.
// In files: {"shape": "box", "position": [..], "rotation": [Euler], "scale": [..], "color": .., "emission": 0}.
struct MeshPart {
    static void Describe(TypeInfo<MeshPart>& t);

    std::string shape = "box";  // box, sphere, cylinder, cone, wedge, plane
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one;
    Color color = Color::white;
    float emission = 0;  // 0: lit; 1: glows at the look's full emission strength
};

}  // namespace engine
