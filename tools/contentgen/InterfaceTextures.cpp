/*
 * Paints the interface's pictures from lines, polygons, text and distance functions and writes
 * them as PNGs. All() holds a table that ties a file name and size to a drawing function; Make()
 * creates a raster of that size and hands it over, and WriteAll() does so for the whole table. The
 * functions paint in pixels with y growing downwards, later strokes over earlier ones, so the
 * order of calls matters. A distance function is negative inside its shape, so subtracting a
 * number grows it. Several functions use fixed coordinates and so depend on their size in the
 * table.
 */
#include "tools/contentgen/InterfaceTextures.h"

#include <cmath>
#include <stdexcept>

#include "tools/contentgen/JetSilhouette.h"

namespace contentgen {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kShadow{0, 0, 0, 0.55f};  // outlines keep white marks readable over bright sky
constexpr Rgba kYellow{1.0f, 0.85f, 0.15f, 1};
constexpr Rgba kRed{1.0f, 0.2f, 0.15f, 1};

// A mark with a dark outline underneath.
void OutlinedLine(Raster& r, float ax, float ay, float bx, float by, float width, Rgba color) {
    // The wider shadow goes down first, so that only its rim stays visible beside the coloured
    // stroke. In the other order the shadow would darken the mark itself.
    r.Line(ax, ay, bx, by, width + 3, kShadow);
    r.Line(ax, ay, bx, by, width, color);
}

// The shadow widens around the same radius, so the dark rim shows on both the inner and the outer
// side of the ring.
void OutlinedRing(Raster& r, float cx, float cy, float radius, float width, Rgba color) {
    r.Ring(cx, cy, radius, width + 3, kShadow);
    r.Ring(cx, cy, radius, width, color);
}

void OutlinedCircle(Raster& r, float cx, float cy, float radius, Rgba color) {
    r.Circle(cx, cy, radius + 1.5f, kShadow);
    r.Circle(cx, cy, radius, color);
}

void Crosshair(Raster& r) {
    const float c = static_cast<float>(r.width()) * 0.5f;
    OutlinedRing(r, c, c, 26, 3, kWhite);
    for (int i = 0; i < 4; ++i) {
        // Quarter turns: right, down, left, up. At 128 px the arms run from 34 to 56 px off the
        // centre and so end 8 px short of the edge.
        const float a = static_cast<float>(i) * kPi * 0.5f;
        const float dx = std::cos(a), dy = std::sin(a);
        OutlinedLine(r, c + dx * 34, c + dy * 34, c + dx * 56, c + dy * 56, 3, kWhite);
    }
    OutlinedCircle(r, c, c, 3, kWhite);
}

void CrosshairCockpit(Raster& r) {
    const float c = static_cast<float>(r.width()) * 0.5f;
    const Rgba green{0.45f, 1.0f, 0.55f, 1};
    // A gunsight: broken outer ring, range ticks, a pipper in the middle.
    for (int i = 0; i < 4; ++i) {
        // Each arc covers 66 of its 90 degrees. The first runs from 12 to 78 and the next starts
        // at 102, so the 24 degree gaps are centred on the axes.
        const float from = static_cast<float>(i) * 90.0f + 12.0f;
        // Three wider than the green arc, as in the Outlined helpers.
        r.Arc(c, c, 100, 7, from, from + 66.0f, kShadow);
        r.Arc(c, c, 100, 4, from, from + 66.0f, green);
    }
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * kPi / 6.0f;
        // Ticks stand every 30 degrees and end at radius 94, inside the arcs. Those on the axes (i
        // = 0, 3, 6, 9) are 16 px long, the others 6 px.
        const float inner = (i % 3 == 0) ? 78.0f : 88.0f;
        OutlinedLine(r, c + std::cos(a) * inner, c + std::sin(a) * inner, c + std::cos(a) * 94, c + std::sin(a) * 94, 3, green);
    }
    OutlinedRing(r, c, c, 16, 3, green);
    OutlinedCircle(r, c, c, 4, green);
    OutlinedLine(r, c - 60, c, c - 30, c, 3, green);
    OutlinedLine(r, c + 30, c, c + 60, c, 3, green);
    OutlinedLine(r, c, c + 30, c, c + 50, 3, green);
}

// Draws four L-shaped corners. It takes the width for both axes, so it needs a square raster.
void Brackets(Raster& r, float inset, float arm, float width, Rgba color) {
    const float s = static_cast<float>(r.width());
    const float a = inset, b = s - inset;
    for (int corner = 0; corner < 4; ++corner) {
        // Bit 0 of corner picks the right side, bit 1 the bottom. The signs below follow the same
        // bits, so the arms point inwards: corner 1 is top right and runs left and down.
        const float x = (corner & 1) ? b : a, y = (corner & 2) ? b : a;
        const float sx = (corner & 1) ? -1.0f : 1.0f, sy = (corner & 2) ? -1.0f : 1.0f;
        OutlinedLine(r, x, y, x + sx * arm, y, width, color);
        OutlinedLine(r, x, y, x, y + sy * arm, width, color);
    }
}

void LockOn(Raster& r) {
    Brackets(r, 14, 30, 5, kYellow);
    const float c = static_cast<float>(r.width()) * 0.5f;
    // A diamond round the centre, drawn clockwise from its top point; 18 is half its diagonal.
    OutlinedLine(r, c, c - 18, c + 18, c, 3, kYellow);
    OutlinedLine(r, c + 18, c, c, c + 18, 3, kYellow);
    OutlinedLine(r, c, c + 18, c - 18, c, 3, kYellow);
    OutlinedLine(r, c - 18, c, c, c - 18, 3, kYellow);
}

void Locked(Raster& r) {
    const float s = static_cast<float>(r.width());
    const float c = s * 0.5f;
    r.RoundRect(10, 10, s - 10, s - 10, 8, kShadow);
    // Clears the middle of the solid shadow, leaving a dark frame from 10 to 16 px in. This has to
    // happen before the cross is drawn, or it would wipe that out too.
    r.Erase(16, 16, s - 16, s - 16, [=](float x, float y) { return Raster::RoundRectDistance(x, y, 16, 16, s - 16, s - 16, 4); });
    // The absolute distance to the edge, less 2.5, is negative only within 2.5 px of that edge,
    // which turns a solid rounded rectangle into a frame.
    r.Fill(12, 12, s - 12, s - 12,
           [=](float x, float y) {
               return std::fabs(Raster::RoundRectDistance(x, y, 13, 13, s - 13, s - 13, 6)) - 2.5f;
           },
           kRed);
    OutlinedLine(r, c - 26, c, c - 8, c, 4, kRed);
    OutlinedLine(r, c + 8, c, c + 26, c, 4, kRed);
    OutlinedLine(r, c, c - 26, c, c - 8, 4, kRed);
    OutlinedLine(r, c, c + 8, c, c + 26, 4, kRed);
    OutlinedCircle(r, c, c, 4, kRed);
}

// The plate shared by the weapon icons. It is translucent and has to be painted first, as it would
// tint whatever already lay beneath it.
void IconBackground(Raster& r) {
    const float s = static_cast<float>(r.width());
    r.RoundRect(4, 4, s - 4, s - 4, 18, Rgba{0.05f, 0.08f, 0.12f, 0.6f});
    r.Fill(4, 4, s - 4, s - 4, [=](float x, float y) { return std::fabs(Raster::RoundRectDistance(x, y, 5, 5, s - 5, s - 5, 17)) - 1.5f; },
           Rgba{1, 1, 1, 0.8f});
}

// The point (x, y) is the middle of the cartridge, which reaches half of length up and down from
// there. For y = 66 and length = 62 it spans 35 to 97, with the case starting at 47.4.
void Round(Raster& r, float x, float y, float length, float width) {
    // One cartridge: a brass case with a pointed head, standing up.
    const Rgba brass{0.95f, 0.75f, 0.3f, 1};
    const Rgba copper{0.85f, 0.5f, 0.3f, 1};
    r.RoundRect(x - width * 0.5f, y - length * 0.3f, x + width * 0.5f, y + length * 0.5f, 2, brass);
    // The head's base has the same height and width as the top of the case, so the two meet
    // without a step. Change both together.
    r.Polygon({{x - width * 0.5f, y - length * 0.3f}, {x - width * 0.4f, y - length * 0.42f}, {x, y - length * 0.5f},
               {x + width * 0.4f, y - length * 0.42f}, {x + width * 0.5f, y - length * 0.3f}},
              copper);
    // The rim is a tenth wider than the case and is drawn last, over its lowest part.
    r.RoundRect(x - width * 0.55f, y + length * 0.44f, x + width * 0.55f, y + length * 0.5f, 1, Rgba{0.7f, 0.55f, 0.2f, 1});
}

void IconGun(Raster& r) {
    IconBackground(r);
    Round(r, 40, 66, 62, 14);
    // The middle cartridge stands 4 px higher than its neighbours.
    Round(r, 64, 62, 62, 14);
    Round(r, 88, 66, 62, 14);
}

void IconMissile(Raster& r) {
    IconBackground(r);
    const Rgba body{0.9f, 0.92f, 0.95f, 1};
    const Rgba fin{0.7f, 0.75f, 0.8f, 1};
    // Nose up-right, at 45 degrees.
    auto along = [](float t, float side) {
        // Here t runs along the missile's axis and side across it, both in pixels from the centre
        // (64, 64). The factor is the sine and cosine of 45 degrees, so lengths are kept: the tip,
        // along(44, 0), lands near (95, 33).
        const float d = 0.7071f;
        return Point{64 + t * d + side * d, 64 - t * d + side * d};
    };
    r.Polygon({along(-36, -6), along(30, -6), along(44, 0), along(30, 6), along(-36, 6)}, body);
    // The tail fins start on the body's edge at side 6 and end 4 px behind the tail, which gives
    // them their sweep. The second fin mirrors the first through the sign of side.
    r.Polygon({along(-36, -6), along(-22, -6), along(-30, -18), along(-40, -18)}, fin);
    r.Polygon({along(-36, 6), along(-22, 6), along(-30, 18), along(-40, 18)}, fin);
    r.Polygon({along(6, -6), along(14, -6), along(10, -12), along(4, -12)}, fin);
    r.Polygon({along(6, 6), along(14, 6), along(10, 12), along(4, 12)}, fin);
    // The flame's centre lies 4 px behind the tail, but its radius is 7, so it overlaps the body
    // and leaves no gap.
    const Point flame = along(-40, 0);
    r.Circle(flame.x, flame.y, 7, Rgba{1.0f, 0.6f, 0.15f, 0.9f});
    r.Circle(flame.x, flame.y, 4, Rgba{1.0f, 0.95f, 0.6f, 1});
}

void IconBomb(Raster& r) {
    IconBackground(r);
    const Rgba body{0.35f, 0.4f, 0.3f, 1};
    const Rgba light{0.55f, 0.6f, 0.48f, 1};
    r.Fill(30, 40, 98, 96, [](float x, float y) {
        // An egg: round at the nose (bottom), longer towards the tail.
        const float dy = y > 72 ? (y - 72) / 22.0f : (y - 72) / 30.0f;
        // The scaled distance from (64, 72) is 1 on the outline, which runs from y = 42 to y = 94.
        // Taking off 1 and multiplying by 20 brings it back to about pixels: (74, 72) gives -10.
        // It is exact only along the horizontal through the centre.
        return (std::hypot((x - 64) / 20.0f, dy) - 1.0f) * 20.0f;
    }, body);
    r.Fill(40, 48, 60, 84, [](float x, float y) { return (std::hypot((x - 52) / 5.0f, (y - 68) / 14.0f) - 1.0f) * 5.0f; }, light);
    // The tail begins at y = 44, just inside the egg's top at 42, so the two join.
    r.Polygon({{56, 44}, {72, 44}, {84, 22}, {44, 22}}, body);
    r.Line(44, 22, 84, 22, 4, light);
}

// The kinds differ in shape as well as colour: 0 is a disc, 1 a triangle and anything else a
// square. Sizes are fractions of the half-width c, apart from the rims and corner radii.
void RadarDot(Raster& r, Rgba color, int kind) {
    const float c = static_cast<float>(r.width()) * 0.5f;
    r.Circle(c, c, c - 1, Rgba{color.r, color.g, color.b, 0.25f});  // glow
    if (kind == 0) {
        r.Circle(c, c, c * 0.55f, Rgba{0, 0, 0, 0.6f});
        r.Circle(c, c, c * 0.45f, color);
    } else if (kind == 1) {
        // At 32 px s is 8.8, so the tip lies 9.7 px above the centre and the base 7 px below it.
        const float s = c * 0.55f;
        r.Polygon({{c, c - s * 1.1f}, {c + s, c + s * 0.8f}, {c - s, c + s * 0.8f}}, color);
    } else {
        const float s = c * 0.42f;
        r.RoundRect(c - s - 1.5f, c - s - 1.5f, c + s + 1.5f, c + s + 1.5f, 2, Rgba{0, 0, 0, 0.6f});
        r.RoundRect(c - s, c - s, c + s, c + s, 1.5f, color);
    }
}

void RadarBackground(Raster& r) {
    const float s = static_cast<float>(r.width());
    const float c = s * 0.5f;
    const Rgba line{0.4f, 1.0f, 0.5f, 0.55f};
    r.Fill(0, 0, s, s, [=](float x, float y) { return Raster::RoundRectDistance(x, y, 2, 2, s - 2, s - 2, 20); },
           [=](float x, float y) {
               // Distance from the centre as a share of the half-width: 0 in the middle, 1 halfway
               // along a side and up to about 1.4 towards a corner. Green falls from 0.17 to 0.12
               // at the side and stays near 0.1 beyond, so it can't go negative.
               const float d = std::hypot(x - c, y - c) / c;
               return Rgba{0.02f, 0.12f + 0.05f * (1 - d), 0.05f, 0.62f};
           });
    // The band reaches 1.5 px either way from an edge 3 px in, so it covers 1.5 to 4.5 px and
    // hides the rim of the fill beneath.
    r.Fill(0, 0, s, s, [=](float x, float y) { return std::fabs(Raster::RoundRectDistance(x, y, 3, 3, s - 3, s - 3, 19)) - 1.5f; },
           Rgba{0.5f, 1.0f, 0.6f, 0.85f});
    // At 256 px the rings have radii of about 38, 77 and 115.
    for (float f : {0.3f, 0.6f, 0.9f}) r.Ring(c, c, c * f, 1.6f, line);
    r.Line(c, 10, c, s - 10, 1.2f, Rgba{line.r, line.g, line.b, 0.35f});
    r.Line(10, c, s - 10, c, 1.2f, Rgba{line.r, line.g, line.b, 0.35f});
    r.Polygon({{c, c - 7}, {c + 5, c + 5}, {c, c + 2}, {c - 5, c + 5}}, Rgba{0.8f, 1.0f, 0.8f, 1});  // the player
}

void RadarCompass(Raster& r) {
    const float s = static_cast<float>(r.width());
    const float c = s * 0.5f;
    const Rgba tick{0.7f, 1.0f, 0.75f, 0.9f};
    for (int i = 0; i < 36; ++i) {
        // Steps of 10 degrees. Sine for x and minus cosine for y put zero at the top and count
        // clockwise, like a compass: i = 9 is on the right.
        const float a = static_cast<float>(i) * kPi / 18.0f;
        const bool major = i % 9 == 0;
        if (major) continue;  // letters stand there
        // Every 30 degrees a tick is 16 px long, otherwise 8 px; both kinds end 6 px from the
        // edge.
        const float inner = (i % 3 == 0) ? c - 22 : c - 14;
        r.Line(c + std::sin(a) * inner, c - std::cos(a) * inner, c + std::sin(a) * (c - 6), c - std::cos(a) * (c - 6),
               (i % 3 == 0) ? 2.5f : 1.5f, tick);
    }
    const char* letters[4] = {"N", "E", "S", "W"};
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * kPi * 0.5f;
        // The same angle rule as for the ticks, so the order of letters must stay clockwise from
        // the top.
        const float x = c + std::sin(a) * (c - 17), y = c - std::cos(a) * (c - 17);
        r.Text(letters[i], x + 1.5f, y + 1.5f, 28, kShadow);
        r.Text(letters[i], x, y, 28, i == 0 ? Rgba{1.0f, 0.35f, 0.3f, 1} : tick);
    }
}

void Logo(Raster& r) {
    const float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
    // The wordmark below; above it a jet drawing its contrail, which thickens towards the jet.
    const float trailY = h * 0.22f, trailStart = w * 0.1f, jetX = w * 0.85f, jetLength = 110;
    // The trail stops half a jet's length behind the jet's centre, which is exactly where the
    // silhouette's tail is.
    const float trailEnd = jetX - jetLength * 0.5f;
    r.Fill(0, 0, w, h, [=](float x, float y) {
        // Runs from 0 at the trail's start to 1 at the jet. The division needs trailEnd beyond
        // trailStart, which holds for rasters wider than about 74 px.
        const float t = std::clamp((x - trailStart) / (trailEnd - trailStart), 0.0f, 1.0f);
        // The amount taken off is half the thickness, so the trail grows from 3 px to 16 px. The
        // colour below fades in over the same stretch, from 0.1 to 0.85 opacity.
        return Raster::SegmentDistance(x, y, trailStart, trailY, trailEnd, trailY) - (1.5f + 6.5f * t);
    }, [=](float x, float) { return Rgba{1, 1, 1, 0.1f + 0.75f * std::clamp((x - trailStart) / (trailEnd - trailStart), 0.0f, 1.0f)}; });
    // A copy moved by 3 px serves as a drop shadow and must be drawn before the jet.
    r.Polygon(JetSilhouette::Place(jetX + 3, trailY + 3, jetLength), kShadow);
    r.Polygon(JetSilhouette::Place(jetX, trailY, jetLength), Rgba{0.85f, 0.9f, 0.95f, 1});
    r.Text("CONTRAIL", w * 0.5f + 5, h * 0.66f + 5, 150, kShadow);
    r.Text("CONTRAIL", w * 0.5f, h * 0.66f, 150, Rgba{1.0f, 0.78f, 0.2f, 1});
}

void FuelBar(Raster& r) {
    const float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
    // Red when nearly empty, green when full: with a horizontal fill, the colour tells the level.
    r.Fill(0, 0, w, h, [=](float x, float y) { return Raster::RoundRectDistance(x, y, 4, 4, w - 4, h - 4, h * 0.5f - 4); },
           [=](float x, float y) {
               const float t = x / w;
               // In the left half green rises from 0.2 to 0.85 at full red; in the right half red
               // falls from 1 to 0.2. Red and green agree at the middle, so no seam shows in them.
               const Rgba c = t < 0.5f ? Rgba{1.0f, 0.2f + 1.3f * t, 0.1f, 1} : Rgba{1.0f - 1.6f * (t - 0.5f), 0.85f, 0.15f, 1};
               // A highlight that is strongest at 35% of the height, 1.25 times the colour, and
               // fades to nothing 20% of the height above and below.
               const float shine = 1.0f + 0.25f * std::max(0.0f, 1.0f - std::fabs(y - h * 0.35f) / (h * 0.2f));
               // The highlight would push red past 1 in the left half, hence the limits.
               return Rgba{std::min(1.0f, c.r * shine), std::min(1.0f, c.g * shine), std::min(1.0f, c.b * shine), 1};
           });
    for (int i = 1; i < 10; ++i) {
        // Marks at the tenths from 10% to 90%; the two ends are left out.
        const float x = w * static_cast<float>(i) / 10.0f;
        r.Line(x, h * 0.3f, x, h * 0.7f, 2, Rgba{0, 0, 0, 0.35f});
    }
    r.Fill(0, 0, w, h, [=](float x, float y) { return std::fabs(Raster::RoundRectDistance(x, y, 3, 3, w - 3, h - 3, h * 0.5f - 3)) - 2; },
           Rgba{1, 1, 1, 0.9f});
}

void KillIcon(Raster& r) {
    const Rgba bone{0.95f, 0.93f, 0.86f, 1};
    auto skull = [](float x, float y) {
        const float cranium = std::hypot(x - 64, y - 54) - 40;
        const float jaw = Raster::RoundRectDistance(x, y, 40, 70, 88, 106, 10);
        // The smaller of two distances is the union of the shapes, so cranium and jaw get one
        // common outline.
        return std::min(cranium, jaw);
    };
    // Taking 3 off the distance grows the whole skull by 3 px, which leaves a dark rim once the
    // bone is painted over it.
    r.Fill(18, 10, 110, 112, [&](float x, float y) { return skull(x, y) - 3; }, kShadow);
    r.Fill(20, 12, 108, 110, skull, bone);
    // The eyes are cut through bone and shadow alike, so whatever lies behind the icon shows
    // there. Erasing must therefore follow both fills.
    r.Erase(34, 40, 62, 70, [](float x, float y) { return std::hypot((x - 49) / 12.0f, (y - 56) / 11.0f) * 11.0f - 11.0f; });
    r.Erase(66, 40, 94, 70, [](float x, float y) { return std::hypot((x - 79) / 12.0f, (y - 56) / 11.0f) * 11.0f - 11.0f; });
    const std::vector<Point> nose = {{64, 68}, {71, 82}, {57, 82}};
    r.Erase(56, 66, 72, 84, [&nose](float x, float y) { return Raster::PolygonDistance(x, y, nose); });
    for (int i = 0; i < 5; ++i) {
        // Slots at x = 46, 55, 64, 73 and 82, even about the middle. They are 3.2 px wide, so the
        // 4 px box holds them, and they cut through the jaw's lower edge at 106.
        const float x = 46 + static_cast<float>(i) * 9;
        r.Erase(x - 2, 92, x + 2, 108, [x](float px, float py) { return Raster::SegmentDistance(px, py, x, 94, x, 106) - 1.6f; });
    }
}

void HorizonLine(Raster& r) {
    const float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
    const float c = h * 0.5f;
    const Rgba green{0.45f, 1.0f, 0.55f, 1};
    // The line leaves 90 px free on either side of the middle. The wings drawn below reach out 50
    // px, so 40 px stay clear between them and the line.
    OutlinedLine(r, 8, c, w * 0.5f - 90, c, 3, green);
    OutlinedLine(r, w * 0.5f + 90, c, w - 8, c, 3, green);
    OutlinedLine(r, 8, c, 8, c + 10, 3, green);
    OutlinedLine(r, w - 8, c, w - 8, c + 10, 3, green);
    // The aircraft's wings in the gap.
    OutlinedLine(r, w * 0.5f - 50, c, w * 0.5f - 16, c, 3, green);
    // The V dips 10 px. On a strip 32 px high it ends at y = 26, which leaves 3 px below it for
    // half of the outlined stroke.
    OutlinedLine(r, w * 0.5f - 16, c, w * 0.5f, c + 10, 3, green);
    OutlinedLine(r, w * 0.5f, c + 10, w * 0.5f + 16, c, 3, green);
    OutlinedLine(r, w * 0.5f + 16, c, w * 0.5f + 50, c, 3, green);
}

void PitchLadder(Raster& r) {
    const float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
    const Rgba green{0.45f, 1.0f, 0.55f, 0.9f};
    // Rungs every 128 px with dotted half-rungs between, none touching an edge, so the strip tiles vertically.
    for (float y = 32; y < h; y += 128) {
        // In 1024 px there are eight rungs, from y = 32 to y = 928. The next would be at 1056,
        // which is 32 in the following tile, so the spacing holds across the seam only while the
        // height is a multiple of 128.
        OutlinedLine(r, 24, y, w * 0.5f - 36, y, 3, green);
        OutlinedLine(r, w * 0.5f + 36, y, w - 24, y, 3, green);
        OutlinedLine(r, 24, y, 24, y + 12, 3, green);
        OutlinedLine(r, w - 24, y, w - 24, y + 12, 3, green);
        // Three faint dots on this side, centred at x = 46, 68 and 90, halfway down to the next
        // rung.
        for (float x = 40; x < w * 0.5f - 40; x += 22) r.Circle(x + 6, y + 64, 2, Rgba{green.r, green.g, green.b, 0.45f});
        for (float x = w * 0.5f + 40; x < w - 40; x += 22) r.Circle(x + 6, y + 64, 2, Rgba{green.r, green.g, green.b, 0.45f});
    }
}

void ArrowMarker(Raster& r) {
    // Points up; the game turns it toward the target.
    const std::vector<Point> arrow = {{64, 10}, {112, 70}, {80, 62}, {80, 116}, {48, 116}, {48, 62}, {16, 70}};
    // The same polygon grown by 3 px gives the dark outline. The points are fixed for a 128 px
    // raster.
    r.Fill(0, 0, 128, 128, [&arrow](float x, float y) { return Raster::PolygonDistance(x, y, arrow) - 3; }, kShadow);
    r.Polygon(arrow, kYellow);
}

// White, so each target's colour tints it: corner brackets round the target.
void TargetBox(Raster& r) {
    const float w = static_cast<float>(r.width());
    const float in = 12, arm = 34;
    for (const float x : {in, w - in}) {
        for (const float y : {in, w - in}) {
            // The arms run towards the middle: a corner in the left or upper half gets a positive
            // length, the others a negative one.
            const float dx = x < w * 0.5f ? arm : -arm, dy = y < w * 0.5f ? arm : -arm;
            OutlinedLine(r, x, y, x + dx, y, 6, kWhite);
            OutlinedLine(r, x, y, x, y + dy, 6, kWhite);
        }
    }
}

// White, pointing right (+x); the marker manager turns it toward the target.
void TargetArrow(Raster& r) {
    // The points mirror each other about y = 64, so the arrow stays centred on its axis whichever
    // way it is turned.
    const std::vector<Point> arrow = {{118, 64}, {58, 18}, {66, 50}, {12, 50}, {12, 78}, {66, 78}, {58, 110}};
    r.Fill(0, 0, 128, 128, [&arrow](float x, float y) { return Raster::PolygonDistance(x, y, arrow) - 3; }, kShadow);
    r.Polygon(arrow, kWhite);
}

void PanelBackground(Raster& r) {
    const float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
    r.Fill(0, 0, w, h, [=](float x, float y) { return Raster::RoundRectDistance(x, y, 4, 4, w - 4, h - 4, 28); },
           [=](float, float y) {
               // Zero at the top, one at the bottom: the panel darkens downwards while its opacity
               // stays at 0.86.
               const float t = y / h;
               return Rgba{0.06f + 0.04f * (1 - t), 0.09f + 0.05f * (1 - t), 0.14f + 0.06f * (1 - t), 0.86f};
           });
    r.Fill(0, 0, w, h, [=](float x, float y) { return std::fabs(Raster::RoundRectDistance(x, y, 6, 6, w - 6, h - 6, 26)) - 1.5f; },
           Rgba{0.6f, 0.75f, 0.95f, 0.8f});
}

void ButtonBackground(Raster& r) {
    const float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
    r.Fill(0, 0, w, h, [=](float x, float y) { return Raster::RoundRectDistance(x, y, 4, 4, w - 4, h - 4, 22); },
           [=](float, float y) {
               const float t = y / h;
               const float top = t < 0.5f ? 0.12f : 0.0f;  // a glossy upper half
               // The gloss ends abruptly at half height, where red drops from 0.35 to 0.23. The
               // largest value, blue at the top, is 0.84, so nothing needs limiting.
               return Rgba{0.18f + top + 0.1f * (1 - t), 0.36f + top + 0.12f * (1 - t), 0.62f + top + 0.1f * (1 - t), 1};
           });
    r.Fill(0, 0, w, h, [=](float x, float y) { return std::fabs(Raster::RoundRectDistance(x, y, 5, 5, w - 5, h - 5, 21)) - 1.5f; },
           Rgba{0.85f, 0.92f, 1.0f, 0.9f});
}

}  // namespace

const std::vector<InterfaceTextures::Recipe>& InterfaceTextures::All() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The name becomes the file's name, so two equal names would overwrite each other.
    static const std::vector<Recipe> recipes = {
        {"crosshair", 128, 128, Crosshair},
        {"crosshair_cockpit", 256, 256, CrosshairCockpit},
        {"lock_on", 128, 128, LockOn},
        {"locked", 128, 128, Locked},
        {"icon_gun", 128, 128, IconGun},
        {"icon_missile", 128, 128, IconMissile},
        {"icon_bomb", 128, 128, IconBomb},
        {"radar_dot_enemy", 32, 32, [](Raster& r) { RadarDot(r, kRed, 0); }},
        {"radar_dot_friend", 32, 32, [](Raster& r) { RadarDot(r, Rgba{0.3f, 0.85f, 1.0f, 1}, 1); }},
        {"radar_dot_bunker", 32, 32, [](Raster& r) { RadarDot(r, Rgba{1.0f, 0.6f, 0.1f, 1}, 2); }},
        {"radar_bg", 256, 256, RadarBackground},
        {"radar_compass", 256, 256, RadarCompass},
        {"logo", 1024, 256, Logo},
        {"fuel_bar", 512, 64, FuelBar},
        {"kill_icon", 128, 128, KillIcon},
        {"horizon_line", 1024, 32, HorizonLine},
        {"pitch_ladder", 256, 1024, PitchLadder},
        {"arrow_marker", 128, 128, ArrowMarker},
        {"target_box", 128, 128, TargetBox},
        {"target_arrow", 128, 128, TargetArrow},
        {"panel_bg", 512, 512, PanelBackground},
        {"button_bg", 512, 128, ButtonBackground},
    };
    return recipes;
}

Raster InterfaceTextures::Make(const Recipe& recipe) {
    // The raster has its final size before drawing starts, since the functions read width and
    // height from it.
    Raster raster(recipe.width, recipe.height);
    recipe.draw(raster);
    return raster;
}

int InterfaceTextures::WriteAll(const std::filesystem::path& folder) {
    const std::filesystem::path dir = folder / "textures";
    std::filesystem::create_directories(dir);
    for (const Recipe& recipe : All()) {
        const std::filesystem::path file = dir / (recipe.name + ".png");
        // Stops at the first failure; pictures written before it stay in the folder.
        if (!Make(recipe).WritePng(file)) throw std::runtime_error("cannot write " + file.string());
    }
    // Reached only when nothing failed, so the table's size is the number of files written.
    return static_cast<int>(All().size());
}

}  // namespace contentgen
