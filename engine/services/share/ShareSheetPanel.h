#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class DesktopShareSheet;

// The desktop share sheet's panel: drawn over everything with the immediate-mode GUI while a
// request is open, one button per choice.
class ShareSheetPanel final : public Behaviour {
public:
    void OnGUI() override;

    DesktopShareSheet* sheet = nullptr;  // the run's sheet, which outlives its panel
};

}  // namespace engine
