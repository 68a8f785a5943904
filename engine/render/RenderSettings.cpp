/*
 * Holds the day and night values for light, sky and fog, and lets a scene override them field by
 * field. ForEachField pairs each setting with its place in an Environment, and description,
 * defaults, copying and reading all go through it. The constructor fills in the day look, scene
 * values may replace fields, and Awake then switches the untouched ones to the chosen look.
 * Current gives the resulting values.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Describe.h"

namespace engine {

template <>
struct EnumNames<RenderLook> {
    // The numbers must match the order of RenderLook.
    static constexpr std::pair<const char*, int> values[] = {{"Day", 0}, {"Night", 1}};
};

namespace {

// Each field with its place in an Environment, listed once for reading, filling and copying.
template <class F>
void ForEachField(F&& f) {
    // A new field has to be added here too, or it is neither described nor copied.
    f("ambientLight", &RenderSettings::ambientLight, &Environment::ambientLight);
    f("skyTopColor", &RenderSettings::skyTopColor, &Environment::skyTopColor);
    f("skyHorizonColor", &RenderSettings::skyHorizonColor, &Environment::skyHorizonColor);
    f("skyGroundColor", &RenderSettings::skyGroundColor, &Environment::skyGroundColor);
    f("fog", &RenderSettings::fog, &Environment::fog);
    f("fogColor", &RenderSettings::fogColor, &Environment::fogColor);
    f("fogStartDistance", &RenderSettings::fogStartDistance, &Environment::fogStartDistance);
    f("fogEndDistance", &RenderSettings::fogEndDistance, &Environment::fogEndDistance);
    f("emissionStrength", &RenderSettings::emissionStrength, &Environment::emissionStrength);
    f("lightScale", &RenderSettings::lightScale, &Environment::lightScale);
}

}  // namespace

// Leaves fog at its default of true for both looks.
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

RenderSettings::RenderSettings() { Assign(Environment::For(RenderLook::Day)); }

void RenderSettings::Describe(TypeInfo<RenderSettings>& t) {
    t.Field("look", &RenderSettings::look);
    ForEachField([&](const char* name, auto field, auto) { t.Field(name, field); });
}

void RenderSettings::Awake() {
    // The constructor has already filled in the day values.
    if (look == RenderLook::Day) return;
    // Fields still at the day defaults were not given: they take the look's values.
    const Environment day = Environment::For(RenderLook::Day);
    const Environment other = Environment::For(look);
    ForEachField([&](const char*, auto field, auto value) {
        // Equality is the only test, so a field given exactly its day value counts as not given.
        // At night a fogEndDistance of 2000 becomes 1200, while 800 stays.
        if (this->*field == day.*value) this->*field = other.*value;
    });
}

void RenderSettings::Assign(const Environment& e) {
    ForEachField([&](const char*, auto field, auto value) { this->*field = e.*value; });
}

// Unlike Awake, this overwrites fields the scene gave as well. Setting look alone after Awake
// changes no other field.
void RenderSettings::ApplyLook(RenderLook value) {
    look = value;
    Assign(Environment::For(value));
}

Environment RenderSettings::values() const {
    Environment e;
    ForEachField([&](const char*, auto field, auto value) { e.*value = this->*field; });
    return e;
}

void RenderSettings::OnEnable() { List(); }
void RenderSettings::OnDisable() { Unlist(); }

Environment RenderSettings::Current() {
    // Reads the fields afresh on each call, so changes made while running show up at once.
    return Enabled().empty() ? Environment::For(RenderLook::Day) : Enabled().front()->values();
}

}  // namespace engine
