#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Listed.h"
#include "engine/math/Color.h"

namespace engine {

enum class RenderLook { Day, Night };

// What the scene's light and air come to: the values the renderer draws with.
struct Environment {
    Color ambientLight;
    Color skyTopColor;
    Color skyHorizonColor;
    Color skyGroundColor;
    bool fog = true;
    Color fogColor;
    float fogStartDistance = 0;
    float fogEndDistance = 0;
    float emissionStrength = 0;
    float lightScale = 1;

    static Environment For(RenderLook look);
};

// The scene's light and air: ambient light, sky gradient, linear fog, and how strongly emissive
// parts (windows, lamps) glow. "look" picks the day or the night values for every field the file
// leaves at its day default; fields given in the file win. The first enabled one in scene order counts;
// without one the day look applies. Scene fields: "look", "ambientLight", "skyTopColor", "skyHorizonColor",
// "skyGroundColor", "fog", "fogColor", "fogStartDistance", "fogEndDistance", "emissionStrength",
// "lightScale" (multiplies the Light's intensity).
class RenderSettings final : public Behaviour, public Listed<RenderSettings> {
public:
    RenderSettings();
    static void Describe(TypeInfo<RenderSettings>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static Environment Current();     // the active one's values, or the day look
    void ApplyLook(RenderLook look);  // sets every field to that look's values
    Environment values() const;

    // Every field but look starts at the day look's value.
    RenderLook look = RenderLook::Day;
    Color ambientLight;
    Color skyTopColor;
    Color skyHorizonColor;
    Color skyGroundColor;
    bool fog = true;
    Color fogColor;
    float fogStartDistance = 0;
    float fogEndDistance = 0;
    float emissionStrength = 0;
    float lightScale = 1;

private:
    void Assign(const Environment& e);
};

}  // namespace engine
