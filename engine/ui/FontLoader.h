#pragma once

#include <memory>

#include "engine/assets/ResourceCache.h"
#include "engine/assets/ResourceField.h"
#include "engine/ui/Font.h"

namespace engine {

// TrueType fonts under the content folders ("fonts/Title.ttf"); one that can't be read draws with
// DejaVu Sans (magenta boxes only when DejaVu itself can't be read).
template <>
struct ResourceLoader<Font> {
    static constexpr const char* kKind = "Font";
    static constexpr const char* kStandIn = "drawing with DejaVu Sans instead";
    static constexpr const char* kFieldType = "a font file under content/ or null";
    static std::shared_ptr<Font> Load(const ResourceFile& file);
    static std::shared_ptr<Font> StandIn();
};

}  // namespace engine
