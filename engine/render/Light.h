#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Listed.h"
#include "engine/math/Color.h"

namespace engine {

// The scene's directional light (sun or moon), shining along its object's forward. One is used:
// the first enabled in scene order (the order lights were made), whichever others are switched off
// and on. Scene fields: "color", "intensity".
class Light final : public Behaviour, public Listed<Light> {
public:
    static void Describe(TypeInfo<Light>& t);
    void OnEnable() override;
    void OnDisable() override;

    static Light* sun();  // nullptr: ambient light only

    Color color = Color(1.0f, 0.96f, 0.88f);
    float intensity = 1;
};

}  // namespace engine
