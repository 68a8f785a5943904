#pragma once

#include "engine/render/DrawList2D.h"

namespace engine {

// This frame's 2D overlay. The interface system clears it when the GUI phase begins and draws the
// canvas widgets into it; OnGUI calls add to it; the renderer draws it on top of the 3D picture when
// the GUI phase ends. With no renderer it is still filled, so tests can read what would be drawn.
class Overlay {
public:
    static DrawList2D& List() { return list_; }

private:
    static inline DrawList2D list_;
};

}  // namespace engine
