#pragma once

#include "engine/core/TypeInfo.h"
#include "engine/ui/GUIStyle.h"

namespace engine {

// The styles the immediate-mode GUI uses when a call names none. A scene gives one as
// {"label": {...}, "button": {...}}; a new skin holds the defaults.
struct GUISkin {
    static void Describe(TypeInfo<GUISkin>& t);
    static GUIStyle DefaultLabel();   // upper left, 16 px, white, wrapping
    static GUIStyle DefaultButton();  // middle centre, 16 px, white on dark grey

    GUIStyle label = DefaultLabel();
    GUIStyle button = DefaultButton();
};

}  // namespace engine
