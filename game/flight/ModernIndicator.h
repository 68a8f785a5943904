#pragma once

#include <memory>

#include "game/flight/Indicator.h"

namespace game {

// A green cockpit display in place of the reticle: the cockpit reticle, a horizon line that rolls
// with the aircraft, a pitch ladder that scrolls with its height, and its speed. Only in cockpit mode.
class ModernIndicator final : public Indicator {
public:
    static void Describe(engine::TypeInfo<ModernIndicator>& t);

    std::shared_ptr<engine::Texture> HlineTexture;      // the horizon line
    std::shared_ptr<engine::Texture> HlineStepTexture;  // the pitch ladder

    void OnGUI() override;

private:
    bool loggedNoBody_ = false;
};

}  // namespace game
