/*
 * Paints antialiased shapes and text into a float pixel buffer and exports it as 8-bit RGBA or
 * PNG. The shape methods each build a signed distance function and a bounding box and hand both to
 * Fill, which turns distance into coverage and blends. Text takes glyph bitmaps from stb_truetype
 * instead, but blends by the same formula. Pixels stay premultiplied while painting, and At
 * divides the alpha out again for the export. Later calls paint over earlier ones, so call order
 * decides what is on top.
 */
#include "tools/contentgen/Raster.h"

#include <stb_image_write.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#ifndef CONTRAIL_CONTENTGEN_FONT
// A build can define this macro itself to use a font at another path.
#define CONTRAIL_CONTENTGEN_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif

namespace contentgen {
namespace {

constexpr float kPi = 3.14159265358979f;

// Treats the edge as a ramp one pixel wide: distance -0.5 or less gives 1, an edge through the
// pixel centre gives 0.5, and 0.5 or more gives 0.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// info keeps a pointer into data, so the bytes must live as long as info and must not be
// reallocated. Returning the struct by move is fine because the vector hands over the same heap
// buffer; a copy would still point at the old one.
struct FontFile {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

// Loads the font on the first call and shares it afterwards. If loading throws, the static stays
// uninitialised and the next call tries again. The empty check comes first so that stb_truetype
// never parses a missing file's empty buffer.
const FontFile& TheFont() {
    static const FontFile font = [] {
        FontFile f;
        std::ifstream in(CONTRAIL_CONTENTGEN_FONT, std::ios::binary);
        f.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (f.data.empty() || !stbtt_InitFont(&f.info, f.data.data(), stbtt_GetFontOffsetForIndex(f.data.data(), 0))) {
            throw std::runtime_error(std::string("cannot read the font ") + CONTRAIL_CONTENTGEN_FONT +
                                     " (Debian package fonts-dejavu-core)");
        }
        return f;
    }();
    return font;
}

}  // namespace

// The zeros are spelled out because a default Rgba is opaque white, while a new picture must start
// fully transparent.
Raster::Raster(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Rgba{0, 0, 0, 0}) {}

// Visits only the pixels in the given box, so the box must enclose the shape or it gets cut off.
// The box is widened by a pixel for the soft edge and clipped to the picture, which lets shapes
// hang over the border.
void Raster::Fill(float x0, float y0, float x1, float y1, const Distance& distance, const Shade& shade) {
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int ix1 = std::min(width_, static_cast<int>(std::ceil(x1)) + 1);
    const int iy1 = std::min(height_, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; ++y) {
        for (int x = ix0; x < ix1; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float cover = Coverage(distance(px, py));
            if (cover <= 0) continue;
            const Rgba c = shade(px, py);
            // Coverage acts as extra alpha. Opaque red at half coverage over an empty pixel stores
            // r = 0.5, a = 0.5, which At reads back as full red at half alpha.
            const float a = std::clamp(c.a, 0.0f, 1.0f) * cover;
            Rgba& d = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
            d.r = c.r * a + d.r * (1 - a);
            d.g = c.g * a + d.g * (1 - a);
            d.b = c.b * a + d.b * (1 - a);
            d.a = a + d.a * (1 - a);
        }
    }
}

void Raster::Fill(float x0, float y0, float x1, float y1, const Distance& distance, Rgba color) {
    Fill(x0, y0, x1, y1, distance, [color](float, float) { return color; });
}

// Scales all four channels by the uncovered share. As pixels are premultiplied, this lowers the
// alpha but leaves the visible colour unchanged, so the rim of a hole does not darken.
void Raster::Erase(float x0, float y0, float x1, float y1, const Distance& distance) {
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int ix1 = std::min(width_, static_cast<int>(std::ceil(x1)) + 1);
    const int iy1 = std::min(height_, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; ++y) {
        for (int x = ix0; x < ix1; ++x) {
            const float keep = 1 - Coverage(distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            Rgba& d = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
            d.r *= keep;
            d.g *= keep;
            d.b *= keep;
            d.a *= keep;
        }
    }
}

void Raster::Circle(float cx, float cy, float radius, Rgba color) {
    Fill(cx - radius, cy - radius, cx + radius, cy + radius,
         [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; }, color);
}

// The stroke is centred on the radius: radius 10 with width 4 covers distances 8 to 12 from the
// centre.
void Raster::Ring(float cx, float cy, float radius, float width, Rgba color) {
    const float outer = radius + width * 0.5f;
    Fill(cx - outer, cy - outer, cx + outer, cy + outer,
         [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - radius) - width * 0.5f; }, color);
}

// Expects fromDegrees <= toDegrees. A sweep across the right-hand side is written 350 to 370; 350
// to 10 would leave only the two round ends.
void Raster::Arc(float cx, float cy, float radius, float width, float fromDegrees, float toDegrees, Rgba color) {
    // Angles clockwise on screen from the right; the ends are round.
    const float a0 = fromDegrees * kPi / 180.0f, a1 = toDegrees * kPi / 180.0f;
    const float outer = radius + width * 0.5f;
    Fill(cx - outer, cy - outer, cx + outer, cy + outer,
         [=](float x, float y) {
             // atan2 gives -pi..pi, so the angle is moved into the turn starting at a0 before the
             // comparison with a1. For an arc from 270 to 360, a pixel at -45 degrees becomes 315
             // and falls inside.
             float angle = std::atan2(y - cy, x - cx);
             while (angle < a0) angle += 2 * kPi;
             while (angle > a0 + 2 * kPi) angle -= 2 * kPi;
             if (angle <= a1) return std::fabs(std::hypot(x - cx, y - cy) - radius) - width * 0.5f;
             // Outside the sweep, the nearer end point decides, which forms the round caps.
             const float e0 = std::hypot(x - (cx + radius * std::cos(a0)), y - (cy + radius * std::sin(a0)));
             const float e1 = std::hypot(x - (cx + radius * std::cos(a1)), y - (cy + radius * std::sin(a1)));
             return std::min(e0, e1) - width * 0.5f;
         },
         color);
}

float Raster::SegmentDistance(float x, float y, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float length2 = dx * dx + dy * dy;
    // Clamping t keeps the nearest point on the segment: from (0,0) to (10,0), the point (13,4)
    // gets t = 1 and distance 5. A segment of zero length uses t = 0, so Line draws a dot there.
    const float t = length2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

void Raster::Line(float ax, float ay, float bx, float by, float width, Rgba color) {
    const float h = width * 0.5f;
    Fill(std::min(ax, bx) - h, std::min(ay, by) - h, std::max(ax, bx) + h, std::max(ay, by) + h,
         [=](float x, float y) { return SegmentDistance(x, y, ax, ay, bx, by) - h; }, color);
}

// Measures to a box shrunk by the radius, then subtracts the radius, which rounds the corners. For
// a 20 by 10 box with radius 2, the centre gives -3 - 2 = -5 and the sharp corner about 2.83 - 2 =
// 0.83, just outside. The radius should not exceed half the shorter side.
float Raster::RoundRectDistance(float x, float y, float x0, float y0, float x1, float y1, float radius) {
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const float hx = (x1 - x0) * 0.5f - radius, hy = (y1 - y0) * 0.5f - radius;
    const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

void Raster::RoundRect(float x0, float y0, float x1, float y1, float radius, Rgba color) {
    Fill(x0, y0, x1, y1, [=](float x, float y) { return RoundRectDistance(x, y, x0, y0, x1, y1, radius); }, color);
}

float Raster::PolygonDistance(float x, float y, const std::vector<Point>& points) {
    float best = 1e30f;
    bool inside = false;
    // j trails i and starts at the last point, so the outline closes by itself.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Point& a = points[i];
        const Point& b = points[j];
        best = std::min(best, SegmentDistance(x, y, a.x, a.y, b.x, b.y));
        // Even-odd test with a ray towards +x: each crossing flips inside, so doubly enclosed
        // areas count as holes. Horizontal edges fail the first condition, which also keeps the
        // division away from zero.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside ? -best : best;
}

void Raster::Polygon(const std::vector<Point>& points, Rgba color) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // Capturing by reference is enough, since Fill is done with the function before it returns.
    Fill(x0, y0, x1, y1, [&points](float x, float y) { return PolygonDistance(x, y, points); }, color);
}

// Takes each byte as one code point, so text should be ASCII or Latin-1. The first loop measures
// the width and the second draws; both must add the same advances and kerning, or the text drifts
// off centre.
void Raster::Text(std::string_view text, float cx, float cy, float pixelHeight, Rgba color) {
    const FontFile& font = TheFont();
    const float scale = stbtt_ScaleForPixelHeight(&font.info, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font.info, &ascent, &descent, &gap);
    // Capitals are centred: their height is about 0.73 of the ascent.
    float width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font.info, static_cast<unsigned char>(text[i]), &advance, &bearing);
        width += static_cast<float>(advance) * scale;
        if (i + 1 < text.size()) {
            width += static_cast<float>(stbtt_GetCodepointKernAdvance(&font.info, static_cast<unsigned char>(text[i]),
                                                                      static_cast<unsigned char>(text[i + 1]))) * scale;
        }
    }
    float penX = cx - width * 0.5f;
    // 0.36 is about half of 0.73, and y points down, so the baseline lies half a capital's height
    // below cy.
    const float baseline = cy + static_cast<float>(ascent) * scale * 0.36f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int codepoint = static_cast<unsigned char>(text[i]);
        // The glyph is rendered with the pen's fractional part and placed at its whole part: at
        // penX 12.25, shift 0.25 from column 12. This keeps letter spacing even.
        const float shiftX = penX - std::floor(penX);
        int w = 0, h = 0, xoff = 0, yoff = 0;
        // A glyph without an outline, such as a space, has zero size, so the loops below skip it
        // and only the pen moves.
        unsigned char* bitmap = stbtt_GetCodepointBitmapSubpixel(&font.info, scale, scale, shiftX, 0.0f, codepoint, &w, &h,
                                                                 &xoff, &yoff);
        const int originX = static_cast<int>(std::floor(penX)) + xoff;
        const int originY = static_cast<int>(std::lround(baseline)) + yoff;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int px = originX + x, py = originY + y;
                if (px < 0 || py < 0 || px >= width_ || py >= height_) continue;
                const float a = std::clamp(color.a, 0.0f, 1.0f) * static_cast<float>(bitmap[y * w + x]) / 255.0f;
                Rgba& d = pixels_[static_cast<std::size_t>(py) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(px)];
                d.r = color.r * a + d.r * (1 - a);
                d.g = color.g * a + d.g * (1 - a);
                d.b = color.b * a + d.b * (1 - a);
                d.a = a + d.a * (1 - a);
            }
        }
        stbtt_FreeBitmap(bitmap, nullptr);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font.info, codepoint, &advance, &bearing);
        penX += static_cast<float>(advance) * scale;
        if (i + 1 < text.size()) {
            penX += static_cast<float>(stbtt_GetCodepointKernAdvance(&font.info, codepoint, static_cast<unsigned char>(text[i + 1]))) * scale;
        }
    }
}

// x and y must lie inside the picture, as there is no bounds check. Empty pixels return early to
// avoid dividing by zero.
Rgba Raster::At(int x, int y) const {
    const Rgba& p = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    if (p.a <= 0) return Rgba{0, 0, 0, 0};
    return Rgba{p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

std::vector<std::uint8_t> Raster::Rgba8() const {
    std::vector<std::uint8_t> out(pixels_.size() * 4);
    // Clamping must come before the cast, since values above 1 would wrap around. 0.5 becomes 128.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Rgba c = At(x, y);
            std::uint8_t* o = &out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
            o[0] = byte(c.r);
            o[1] = byte(c.g);
            o[2] = byte(c.b);
            o[3] = byte(c.a);
        }
    }
    return out;
}

bool Raster::WritePng(const std::filesystem::path& file) const {
    const std::vector<std::uint8_t> rgba = Rgba8();
    // The last argument is the row stride in bytes, four per pixel with no padding. Returns false
    // if the file could not be written.
    return stbi_write_png(file.string().c_str(), width_, height_, 4, rgba.data(), width_ * 4) != 0;
}

}  // namespace contentgen
