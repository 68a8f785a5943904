/*
 * Keeps the jet's outline as a fixed polygon one unit long and makes turned, scaled and moved
 * copies of it.
 */
#include "tools/contentgen/JetSilhouette.h"

#include <cmath>

namespace contentgen {

const std::vector<Point>& JetSilhouette::Unit() {
    static const std::vector<Point> unit = {{0.5f, 0},        {0.36f, -0.04f},  {0.08f, -0.06f},  {-0.12f, -0.42f},
                                            {-0.22f, -0.42f}, {-0.14f, -0.07f}, {-0.34f, -0.07f}, {-0.44f, -0.2f},
                                            {-0.5f, -0.2f},   {-0.46f, -0.04f}, {-0.5f, 0},       {-0.46f, 0.04f},
                                            {-0.5f, 0.2f},    {-0.44f, 0.2f},   {-0.34f, 0.07f},  {-0.14f, 0.07f},
                                            {-0.22f, 0.42f},  {-0.12f, 0.42f},  {0.08f, 0.06f},   {0.36f, 0.04f}};
    return unit;
}

std::vector<Point> JetSilhouette::Place(float cx, float cy, float length, float angleDegrees) {
    const float a = angleDegrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    std::vector<Point> out;
    out.reserve(Unit().size());
    // Turns, then scales, then moves the point. As y grows downwards, 90 degrees takes the nose
    // (0.5, 0) to (cx, cy + length / 2), so it points down.
    for (const Point& p : Unit()) out.push_back({cx + (p.x * c - p.y * s) * length, cy + (p.x * s + p.y * c) * length});
    return out;
}

}  // namespace contentgen
