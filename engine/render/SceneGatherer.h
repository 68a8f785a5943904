#pragma once

namespace engine {

class Camera;
class DrawList3D;
class MeshLibrary;

// The render front: what one camera sees, read from the scene into a DrawList3D. Enabled renderers
// on active objects are culled by bounding sphere against the view and sorted by mesh; particles
// and trails become camera-facing quads; the sun and the render settings become the view's light
// and air. Needs no GL, so it runs the same with any back-end.
class SceneGatherer {
public:
    void Gather(const Camera& camera, MeshLibrary& library, DrawList3D& list);

private:
    void GatherRenderers(const Camera& camera, MeshLibrary& library, DrawList3D& list);
    void GatherWater(DrawList3D& list);
    void GatherParticles(const Camera& camera, DrawList3D& list);
    void GatherTrails(DrawList3D& list);
};

}  // namespace engine
