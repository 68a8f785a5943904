/*
 * Connects fonts to the resource cache by forwarding to Font's own factories.
 */
#include "engine/ui/FontLoader.h"

namespace engine {

std::shared_ptr<Font> ResourceLoader<Font>::Load(const ResourceFile& file) { return Font::FromFile(file.path); }

std::shared_ptr<Font> ResourceLoader<Font>::StandIn() { return Font::Default(); }

}  // namespace engine
