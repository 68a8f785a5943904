#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace contentgen {

struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
};

struct Point {
    float x = 0, y = 0;
};

// An RGBA picture drawn from shapes. Each shape is a signed distance in pixels (negative inside);
// a pixel takes the part of the shape's edge that crosses it, so every edge is antialiased.
// Pixels from the top left, y down; colours are painted source-over.
class Raster {
public:
    using Distance = std::function<float(float x, float y)>;
    using Shade = std::function<Rgba(float x, float y)>;

    Raster(int width, int height);

    // Painting
    void Fill(float x0, float y0, float x1, float y1, const Distance& distance, const Shade& shade);
    void Fill(float x0, float y0, float x1, float y1, const Distance& distance, Rgba color);
    void Erase(float x0, float y0, float x1, float y1, const Distance& distance);  // cuts a hole

    // Shapes
    void Circle(float cx, float cy, float radius, Rgba color);
    void Ring(float cx, float cy, float radius, float width, Rgba color);
    void Arc(float cx, float cy, float radius, float width, float fromDegrees, float toDegrees, Rgba color);
    void Line(float ax, float ay, float bx, float by, float width, Rgba color);  // round ends
    void RoundRect(float x0, float y0, float x1, float y1, float radius, Rgba color);
    void Polygon(const std::vector<Point>& points, Rgba color);
    // Text in the generator's font (DejaVu Sans Bold), centred on (cx, baseline-free middle cy).
    void Text(std::string_view text, float cx, float cy, float pixelHeight, Rgba color);

    // Distances, for shaded fills and holes
    static float RoundRectDistance(float x, float y, float x0, float y0, float x1, float y1, float radius);
    static float PolygonDistance(float x, float y, const std::vector<Point>& points);
    static float SegmentDistance(float x, float y, float ax, float ay, float bx, float by);

    // Output
    int width() const { return width_; }
    int height() const { return height_; }
    Rgba At(int x, int y) const;                // straight alpha
    std::vector<std::uint8_t> Rgba8() const;    // straight alpha, rows from the top
    bool WritePng(const std::filesystem::path& file) const;

private:
    int width_;
    int height_;
    std::vector<Rgba> pixels_;  // premultiplied
};

}  // namespace contentgen
