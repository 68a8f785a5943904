#include "engine/ui/FontLoader.h"

#include <vector>

namespace engine {

std::shared_ptr<Font> ResourceLoader<Font>::Load(const ResourceFile& file) { return Font::FromFile(file.path); }

std::shared_ptr<Font> ResourceLoader<Font>::StandIn() {
    static const std::shared_ptr<Font> boxes = std::make_shared<Font>("missing", std::vector<unsigned char>{});
    return boxes;
}

}  // namespace engine
