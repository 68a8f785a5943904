#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Listed.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

class Mesh;

// A sea: a grid centred on the object, moved by waves in the water material, flat-shaded.
// Scene fields: "size" (x by z metres), "resolution" (cells along a side), "color", "waveHeight",
// "waveLength", "waveSpeed".
class WaterRenderer final : public Behaviour, public Listed<WaterRenderer> {
public:
    static void Describe(TypeInfo<WaterRenderer>& t);
    void OnEnable() override;
    void OnDisable() override;

    const Mesh& GetMesh();  // built on first use

    Vector3 size = Vector3(2000, 0, 2000);
    int resolution = 48;
    Color color = Color(0.10f, 0.32f, 0.50f);
    float waveHeight = 0.6f;
    float waveLength = 40;
    float waveSpeed = 1;

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
