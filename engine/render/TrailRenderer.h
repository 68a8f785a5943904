#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Listed.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

// A ribbon behind a moving object (missile smoke, contrails): the points its object passed in the
// last time seconds, facing the camera, narrowing and fading from start to end. Points are kept
// after LateUpdate on the scaled clock. Scene fields: "time", "startWidth", "endWidth",
// "startColor", "endColor", "minVertexDistance", "emitting", "additive".
class TrailRenderer final : public Behaviour, public Listed<TrailRenderer> {
public:
    struct Point {
        Vector3 position;
        float born = 0;
    };
    static constexpr int kMaxPoints = 128;

    static void Describe(TypeInfo<TrailRenderer>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void Clear() { points_.clear(); }
    // Oldest first.
    const std::vector<Point>& points() const { return points_; }

    float time = 1;
    float startWidth = 1;
    float endWidth = 0;
    Color startColor = Color::white;
    Color endColor = Color(1, 1, 1, 0);
    float minVertexDistance = 0.5f;
    bool emitting = true;
    bool additive = false;

private:
    std::vector<Point> points_;
};

}  // namespace engine
