/*
 * Registers the skin's two styles by name and builds their defaults. Each starts from a plain
 * GUIStyle and sets just what differs, so font size and text colour follow GUIStyle's own
 * initialisers.
 */
#include "engine/ui/GUISkin.h"

#include "engine/core/Describe.h"

namespace engine {

void GUISkin::Describe(TypeInfo<GUISkin>& t) { t.Field("label", &GUISkin::label).Field("button", &GUISkin::button); }

GUIStyle GUISkin::DefaultLabel() {
    GUIStyle style;
    style.wordWrap = true;
    return style;
}

GUIStyle GUISkin::DefaultButton() {
    GUIStyle style;
    style.alignment = TextAnchor::MiddleCenter;
    style.normalBackground = Color(0.25f, 0.25f, 0.25f, 0.9f);
    style.hoverBackground = Color(0.35f, 0.35f, 0.35f, 0.9f);
    style.activeBackground = Color(0.15f, 0.15f, 0.15f, 0.9f);
    return style;
}

}  // namespace engine
