/*
 * Binds the style's fields to the names they are described by. The strings are the keys a skin's
 * label and button data use, so renaming one here means changing the stored data that uses it too.
 */
#include "engine/ui/GUIStyle.h"

#include "engine/render/TextureLoader.h"
#include "engine/ui/FontLoader.h"
#include "engine/ui/UIEnums.h"

namespace engine {

void GUIStyle::Describe(TypeInfo<GUIStyle>& t) {
    t.Field("alignment", &GUIStyle::alignment)
        .Field("fontSize", &GUIStyle::fontSize)
        .Field("textColor", &GUIStyle::textColor)
        .Field("wordWrap", &GUIStyle::wordWrap)
        .Field("font", &GUIStyle::font)
        .Field("normalBackground", &GUIStyle::normalBackground)
        .Field("hoverBackground", &GUIStyle::hoverBackground)
        .Field("activeBackground", &GUIStyle::activeBackground)
        .Field("background", &GUIStyle::background)
        .Field("plate", &GUIStyle::plate);
}

}  // namespace engine
