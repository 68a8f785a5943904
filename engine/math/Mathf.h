#pragma once

#include <limits>

namespace engine {

// Scalar maths for gameplay code. Angles in degrees unless the name says radians (the trigonometry is in radians).
class Mathf {
public:
    Mathf() = delete;

    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive float, not a tolerance: use Approximately to compare computed values.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    // Ranges
    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    static float Clamp01(float value);
    static float Repeat(float t, float length);  // into [0, length)
    static float PingPong(float t, float length);  // 0 up to length and back, repeating

    // Interpolation; the plain forms clamp t to [0, 1].
    static float Lerp(float a, float b, float t);
    static float LerpUnclamped(float a, float b, float t);
    // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    // Lerp along the shorter way round the circle.
    static float LerpAngle(float a, float b, float t);
    // Signed shortest turn from current to target, in (-180, 180].
    static float DeltaAngle(float current, float target);
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // Hermite ease in and out between from and to.
    static float SmoothStep(float from, float to, float t);
    // Critically damped follow that takes about smoothTime to arrive; velocity carries over between calls.
    // Pass Infinity as maxSpeed for no limit. A zero deltaTime leaves current where it is.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float deltaTime);

    // Comparison
    // Equal within a relative 1e-6, or within a few Epsilon of zero.
    static bool Approximately(float a, float b);
    static float Sign(float f);  // 1 for zero and positive, -1 for negative
    static float Abs(float f);
    static int Abs(int value);
    static float Min(float a, float b);
    static int Min(int a, int b);
    static float Max(float a, float b);
    static int Max(int a, int b);

    // Powers and trigonometry (radians)
    static float Sqrt(float f);
    static float Pow(float f, float p);
    static float Exp(float power);
    static float Log(float f);
    static float Log(float f, float base);
    static float Log10(float f);
    static float Sin(float f);
    static float Cos(float f);
    static float Tan(float f);
    static float Asin(float f);
    static float Acos(float f);
    static float Atan(float f);
    static float Atan2(float y, float x);

    // Rounding; halves go to the even neighbour, so 2.5 rounds to 2 and 3.5 to 4.
    static float Floor(float f);
    static float Ceil(float f);
    static float Round(float f);
    static int FloorToInt(float f);
    static int CeilToInt(float f);
    static int RoundToInt(float f);

    // Classic Perlin gradient noise in [0, 1], the same for the same point on every run; 0.5 on whole coordinates.
    static float PerlinNoise(float x, float y);
};

}  // namespace engine
