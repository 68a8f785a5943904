#include "engine/render/RenderSettings.h"

#include "engine/core/Describe.h"

namespace engine {

template <>
struct EnumNames<RenderLook> {
    static constexpr std::pair<const char*, int> values[] = {{"Day", 0}, {"Night", 1}};
};

Environment Environment::For(RenderLook look) {
    Environment e;
    if (look == RenderLook::Day) {
        e.ambientLight = Color(0.42f, 0.45f, 0.52f);
        e.skyTopColor = Color(0.22f, 0.45f, 0.85f);
        e.skyHorizonColor = Color(0.72f, 0.83f, 0.95f);
        e.skyGroundColor = Color(0.42f, 0.46f, 0.48f);
        e.fogColor = Color(0.72f, 0.83f, 0.95f);
        e.fogStartDistance = 300;
        e.fogEndDistance = 2000;
        e.emissionStrength = 0.15f;
        e.lightScale = 1;
    } else {
        e.ambientLight = Color(0.07f, 0.08f, 0.14f);
        e.skyTopColor = Color(0.01f, 0.015f, 0.05f);
        e.skyHorizonColor = Color(0.06f, 0.08f, 0.16f);
        e.skyGroundColor = Color(0.02f, 0.02f, 0.04f);
        e.fogColor = Color(0.05f, 0.06f, 0.12f);
        e.fogStartDistance = 150;
        e.fogEndDistance = 1200;
        e.emissionStrength = 1.0f;
        e.lightScale = 0.25f;
    }
    return e;
}

void RenderSettings::Describe(TypeInfo<RenderSettings>& t) {
    t.Field("look", &RenderSettings::look);
    t.Field("ambientLight", &RenderSettings::ambientLight);
    t.Field("skyTopColor", &RenderSettings::skyTopColor);
    t.Field("skyHorizonColor", &RenderSettings::skyHorizonColor);
    t.Field("skyGroundColor", &RenderSettings::skyGroundColor);
    t.Field("fog", &RenderSettings::fog);
    t.Field("fogColor", &RenderSettings::fogColor);
    t.Field("fogStartDistance", &RenderSettings::fogStartDistance);
    t.Field("fogEndDistance", &RenderSettings::fogEndDistance);
    t.Field("emissionStrength", &RenderSettings::emissionStrength);
    t.Field("lightScale", &RenderSettings::lightScale);
}

void RenderSettings::Awake() {
    if (look == RenderLook::Day) return;
    // Fields still at the day defaults were not given: they take the look's values.
    const Environment day = Environment::For(RenderLook::Day);
    const Environment other = Environment::For(look);
    if (ambientLight == day.ambientLight) ambientLight = other.ambientLight;
    if (skyTopColor == day.skyTopColor) skyTopColor = other.skyTopColor;
    if (skyHorizonColor == day.skyHorizonColor) skyHorizonColor = other.skyHorizonColor;
    if (skyGroundColor == day.skyGroundColor) skyGroundColor = other.skyGroundColor;
    if (fogColor == day.fogColor) fogColor = other.fogColor;
    if (fogStartDistance == day.fogStartDistance) fogStartDistance = other.fogStartDistance;
    if (fogEndDistance == day.fogEndDistance) fogEndDistance = other.fogEndDistance;
    if (emissionStrength == day.emissionStrength) emissionStrength = other.emissionStrength;
    if (lightScale == day.lightScale) lightScale = other.lightScale;
}

void RenderSettings::Assign(const Environment& e) {
    ambientLight = e.ambientLight;
    skyTopColor = e.skyTopColor;
    skyHorizonColor = e.skyHorizonColor;
    skyGroundColor = e.skyGroundColor;
    fog = e.fog;
    fogColor = e.fogColor;
    fogStartDistance = e.fogStartDistance;
    fogEndDistance = e.fogEndDistance;
    emissionStrength = e.emissionStrength;
    lightScale = e.lightScale;
}

void RenderSettings::ApplyLook(RenderLook value) {
    look = value;
    Assign(Environment::For(value));
}

Environment RenderSettings::values() const {
    Environment e;
    e.ambientLight = ambientLight;
    e.skyTopColor = skyTopColor;
    e.skyHorizonColor = skyHorizonColor;
    e.skyGroundColor = skyGroundColor;
    e.fog = fog;
    e.fogColor = fogColor;
    e.fogStartDistance = fogStartDistance;
    e.fogEndDistance = fogEndDistance;
    e.emissionStrength = emissionStrength;
    e.lightScale = lightScale;
    return e;
}

void RenderSettings::OnEnable() { List(); }
void RenderSettings::OnDisable() { Unlist(); }

Environment RenderSettings::Current() {
    return Enabled().empty() ? Environment::For(RenderLook::Day) : Enabled().front()->values();
}

}  // namespace engine
