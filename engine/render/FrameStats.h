#pragma once

namespace engine {

// What one frame cost the renderer.
struct FrameStats {
    int drawCalls = 0;
    int instances = 0;  // renderers drawn (after culling)
    int triangles = 0;
    int particles = 0;
    // On the main thread: gathering plus the GL calls (with a software GL, its vertex work).
    double cpuMilliseconds = 0;
    double gatherMilliseconds = 0;  // of that, the render front's part: culling, sorting, building quads
};

}  // namespace engine
