/*
 * Draws one picture, a jet climbing ahead of a white trail on a rounded sky tile, both as pixels
 * at several sizes and as SVG text. The two versions share the tile-unit constants, the trail's
 * end and the jet outline; the raster one scales them by size over tile, the SVG one uses them
 * unscaled. WriteAll puts both on disk and throws at the first file that fails.
 */
#include "tools/contentgen/AppIcons.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "tools/contentgen/JetSilhouette.h"

namespace contentgen {
namespace {

// The drawing on a 256-unit tile; each picture scales it to its size.
constexpr float kTile = 256;
constexpr float kInset = 8, kCorner = 48;
constexpr Rgba kSkyTop{0.10f, 0.28f, 0.55f, 1};
constexpr Rgba kSkyBottom{0.45f, 0.72f, 0.94f, 1};
constexpr Rgba kJet{0.93f, 0.95f, 0.98f, 1};
constexpr Rgba kShadow{0, 0, 0, 0.35f};
// This centre and kTrailStart both satisfy x + y = 256, which puts the trail on the jet's own
// 45-degree line. Move either point or change the angle and the others have to follow.
constexpr Point kJetCentre{150, 106};
constexpr float kJetLength = 150, kJetAngle = -45;  // climbing to the upper right
constexpr Point kTrailStart{34, 222};
constexpr float kTrailStartWidth = 3, kTrailEndWidth = 15, kShadowOffset = 5;

// Steps back from the jet's centre along its heading by 0.42 of its length. y grows downwards, so
// -45 degrees points up and right; 63 units back gives about (105.45, 150.55).
Point TrailEnd() {
    const float a = kJetAngle * 3.14159265358979f / 180.0f;
    return {kJetCentre.x - std::cos(a) * kJetLength * 0.42f, kJetCentre.y - std::sin(a) * kJetLength * 0.42f};
}

Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Clamping keeps each channel to two digits, so the text and its terminator fit the eight bytes:
// 0.28 becomes 71, written 47. Alpha is dropped, so opacity has to be written separately.
std::string Hex(Rgba c) {
    char text[8];
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

std::string PointsText(const std::vector<Point>& points) {
    std::string text;
    char number[32];
    for (const Point& p : points) {
        std::snprintf(number, sizeof number, "%s%.2f,%.2f", text.empty() ? "" : " ", p.x, p.y);
        text += number;
    }
    return text;
}

}  // namespace

const std::vector<int>& AppIcons::Sizes() {
    static const std::vector<int> sizes = {48, 128, 256};
    return sizes;
}

Raster AppIcons::Make(int size) {
    Raster r(size, size);
    const float k = static_cast<float>(size) / kTile;
    // At size 48, k is 0.1875 and the tile spans 1.5 to 46.5 pixels, leaving a margin around it.
    const float i0 = kInset * k, i1 = (kTile - kInset) * k;
    r.Fill(
        0, 0, static_cast<float>(size), static_cast<float>(size),
        [=](float x, float y) { return Raster::RoundRectDistance(x, y, i0, i0, i1, i1, kCorner * k); },
        [=](float, float y) { return Mix(kSkyTop, kSkyBottom, std::clamp((y - i0) / (i1 - i0), 0.0f, 1.0f)); });
    // The contrail thickens and brightens towards the jet.
    const Point end = TrailEnd();
    const float ax = kTrailStart.x * k, ay = kTrailStart.y * k, bx = end.x * k, by = end.y * k;
    const float length = std::hypot(bx - ax, by - ay);
    auto along = [=](float x, float y) {
        // Projects the pixel onto the trail: 0 at the tail, 1 at the jet, held at those values
        // beyond the ends. The two ends must differ, since this divides by the squared length.
        return std::clamp(((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / (length * length), 0.0f, 1.0f);
    };
    r.Fill(
        0, 0, static_cast<float>(size), static_cast<float>(size),
        [=](float x, float y) {
            // The width is in tile units: halfway along it is 9, so at size 128 the edge lies 4.5
            // * 0.5 = 2.25 pixels from the centre line.
            const float w = kTrailStartWidth + (kTrailEndWidth - kTrailStartWidth) * along(x, y);
            return Raster::SegmentDistance(x, y, ax, ay, bx, by) - 0.5f * w * k;
        },
        [=](float x, float y) {
            return Rgba{1, 1, 1, 0.3f + 0.6f * along(x, y)};
        });
    r.Polygon(JetSilhouette::Place((kJetCentre.x + kShadowOffset) * k, (kJetCentre.y + kShadowOffset) * k,
                                   kJetLength * k, kJetAngle),
              kShadow);
    r.Polygon(JetSilhouette::Place(kJetCentre.x * k, kJetCentre.y * k, kJetLength * k, kJetAngle), kJet);
    return r;
}

std::string AppIcons::Svg() {
    const Point end = TrailEnd();
    const float dx = end.x - kTrailStart.x, dy = end.y - kTrailStart.y;
    const float length = std::hypot(dx, dy);
    const float nx = -dy / length, ny = dx / length;  // across the trail
    const float h0 = kTrailStartWidth * 0.5f, h1 = kTrailEndWidth * 0.5f;
    // The corners go up one side and back down the other, so the outline does not cross itself.
    const std::vector<Point> trail = {{kTrailStart.x + nx * h0, kTrailStart.y + ny * h0},
                                      {end.x + nx * h1, end.y + ny * h1},
                                      {end.x - nx * h1, end.y - ny * h1},
                                      {kTrailStart.x - nx * h0, kTrailStart.y - ny * h0}};
    char number[256];
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
    svg += "  <defs>\n    <linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n";
    svg += "      <stop offset=\"0\" stop-color=\"" + Hex(kSkyTop) + "\"/>\n";
    svg += "      <stop offset=\"1\" stop-color=\"" + Hex(kSkyBottom) + "\"/>\n    </linearGradient>\n";
    std::snprintf(
        number, sizeof number,
        "    <linearGradient id=\"trail\" gradientUnits=\"userSpaceOnUse\" x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" "
        "y2=\"%.2f\">\n",
        kTrailStart.x, kTrailStart.y, end.x, end.y);
    svg += number;
    // The trail's 0.3 and 0.9, the shadow's 0.35 and the view box's 256 are typed out in this
    // text, so a change to Make or the constants has to be repeated here.
    svg += "      <stop offset=\"0\" stop-color=\"#ffffff\" stop-opacity=\"0.3\"/>\n";
    svg += "      <stop offset=\"1\" stop-color=\"#ffffff\" stop-opacity=\"0.9\"/>\n    </linearGradient>\n  </defs>\n";
    std::snprintf(number, sizeof number,
                  "  <rect x=\"%.0f\" y=\"%.0f\" width=\"%.0f\" height=\"%.0f\" rx=\"%.0f\" fill=\"url(#sky)\"/>\n",
                  kInset, kInset, kTile - 2 * kInset, kTile - 2 * kInset, kCorner);
    svg += number;
    svg += "  <polygon fill=\"url(#trail)\" points=\"" + PointsText(trail) + "\"/>\n";
    // The polygon ends flat at the jet; a circle of half the end width rounds it, as the distance
    // to a segment does in Make.
    std::snprintf(number, sizeof number,
                  "  <circle cx=\"%.2f\" cy=\"%.2f\" r=\"%.2f\" fill=\"#ffffff\" fill-opacity=\"0.9\"/>\n", end.x,
                  end.y, h1);
    svg += number;
    svg += "  <polygon fill=\"#000000\" fill-opacity=\"0.35\" points=\"" +
           PointsText(JetSilhouette::Place(kJetCentre.x + kShadowOffset, kJetCentre.y + kShadowOffset, kJetLength,
                                           kJetAngle)) +
           "\"/>\n";
    svg += "  <polygon fill=\"" + Hex(kJet) + "\" points=\"" +
           PointsText(JetSilhouette::Place(kJetCentre.x, kJetCentre.y, kJetLength, kJetAngle)) + "\"/>\n";
    svg += "</svg>\n";
    return svg;
}

int AppIcons::WriteAll(const std::filesystem::path& folder) {
    const std::filesystem::path dir = folder / "icons";
    std::filesystem::create_directories(dir);
    for (const int size : Sizes()) {
        const std::filesystem::path file = dir / ("contrail-" + std::to_string(size) + ".png");
        if (!Make(size).WritePng(file)) throw std::runtime_error("cannot write " + file.string());
    }
    const std::filesystem::path svgFile = dir / "contrail.svg";
    std::ofstream svg(svgFile, std::ios::trunc);
    svg << Svg();
    // A file that could not be opened is caught here too, because its stream stays failed through
    // the write.
    if (!svg) throw std::runtime_error("cannot write " + svgFile.string());
    return static_cast<int>(Sizes().size()) + 1;
}

}  // namespace contentgen
