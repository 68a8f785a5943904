/*
 * Breaks UTF-8 text into lines and places one textured quad for each glyph that has an area. Draw
 * and Measure both take the font's atlas for the pixel size, let BreakLines fill a borrowed line
 * list, then work from the same line step and height formula, so a measured size matches what is
 * drawn with equal settings. Lines are byte ranges into the caller's text, which must stay alive
 * for the call. BreakLines and the glyph loop in Draw must advance the pen alike, or alignment
 * would use wrong widths.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Scratch.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Font.h"

namespace engine {

namespace {

// Byte offsets into the text, end exclusive; the newline or the spaces at a wrap lie outside the
// range.
struct Line {
    std::size_t begin, end;
    float width;  // to the ink of the last visible glyph
};

// One code point of UTF-8 at text[i]; a broken sequence reads as one '?' byte.
std::uint32_t Decode(std::string_view text, std::size_t i, std::size_t& length) {
    const auto c = static_cast<unsigned char>(text[i]);
    length = 1;
    if (c < 0x80) return c;
    // The lead byte's high bits give the number of following bytes. C3 A9 has one: C3 leaves 3, A9
    // adds its low six bits, 0x29, and the result is 0xE9.
    const int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // Length is still 1 on each '?' return, so the caller resumes at the very next byte and always
    // moves forward.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) return '?';
    std::uint32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (next & 0x3F);
    }
    length = static_cast<std::size_t>(extra) + 1;
    return cp;
}

bool IsSpace(std::uint32_t cp) { return cp == ' ' || cp == '\t'; }

// Greedy, in one pass with rewinds: breakEnd marks where the current line could end and
// breakResume where the next would begin. The list is cleared first and ends with at least one
// line, which the callers' size() - 1 relies on.
void BreakLines(std::string_view text, Font& font, const Font::Atlas& atlas, bool wrap, float maxWidth,
                std::vector<Line>& lines) {
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    lines.clear();
    std::size_t i = 0, lineStart = 0, breakEnd = kNone, breakResume = kNone;
    float pen = 0, ink = 0, breakInk = 0;
    std::uint32_t previous = 0;
    bool inSpace = false;
    while (i < text.size()) {
        std::size_t length = 1;
        const std::uint32_t cp = Decode(text, i, length);
        if (cp == '\n') {
            lines.push_back({lineStart, i, ink});
            i += length;
            lineStart = i;
            pen = ink = 0;
            previous = 0;
            breakEnd = kNone;
            inSpace = false;
            continue;
        }
        if (cp == '\r') {
            i += length;
            continue;
        }
        const Font::Glyph& g = atlas.glyphs[static_cast<std::size_t>(Font::GlyphIndex(cp))];
        const float kern = previous ? font.Kerning(atlas, previous, cp) : 0.0f;
        if (IsSpace(cp)) {
            // Only the first space of a run sets the end and its ink width, while breakResume
            // moves past each one. The whole run therefore vanishes at a wrap instead of widening
            // either line.
            if (!inSpace) {
                breakEnd = i;
                breakInk = ink;
            }
            inSpace = true;
            pen += kern + g.advance;
            previous = cp;
            i += length;
            breakResume = i;
            continue;
        }
        // The test uses the glyph's ink edge, not its advance. With a limit of 100, letters 20
        // wide and a space of 10, "aaa bbb" overflows at the second b (110): the line "aaa" is
        // stored with width 60 and scanning returns to the first b. Clearing breakEnd means the
        // same word cannot rewind twice, and needing breakEnd beyond lineStart stops leading
        // spaces from making an empty line.
        if (wrap && maxWidth > 0 && pen + kern + g.x1 > maxWidth && breakEnd != kNone && breakEnd > lineStart) {
            lines.push_back({lineStart, breakEnd, breakInk});
            lineStart = i = breakResume;
            pen = ink = 0;
            previous = 0;
            breakEnd = kNone;
            inSpace = false;
            continue;
        }
        inSpace = false;
        pen += kern;
        ink = std::max(ink, pen + g.x1);
        pen += g.advance;
        previous = cp;
        i += length;
    }
    // The rest becomes the last line, even when empty: text ending in '\n' yields one more line.
    lines.push_back({lineStart, text.size(), ink});
}

Vertex2D Corner(const Matrix4x4& m, float x, float y, float u, float v, Color32 color) {
    const Vector3 p = m.MultiplyPoint3x4(Vector3(x, y, 0));
    return {Vector2(p.x, p.y), Vector2(u, v), color};
}

}  // namespace

void TextLayout::Draw(DrawList2D& list, std::string_view text, const Settings& settings, Vector2 boxSize,
                      const Matrix4x4& boxToOverlay) {
    if (text.empty()) return;
    Font& font = settings.font ? *settings.font : *Font::Default();
    const Font::Atlas& atlas = font.AtlasFor(settings.pixelSize);
    Scratch<Line> borrowed;
    std::vector<Line>& lines = *borrowed;
    BreakLines(text, font, atlas, settings.wrap, boxSize.x, lines);

    const float lineStep = atlas.lineHeight * settings.lineSpacing;
    // The line step counts only between baselines: two lines with ascent 20, descent 5 and step 30
    // are 55 high.
    const float totalHeight = atlas.ascent + atlas.descent + lineStep * static_cast<float>(lines.size() - 1);
    // Relies on TextAnchor's order, three per row: LowerCenter is 7, so 7 / 3 = 2 is the bottom
    // and 7 % 3 = 1 the centre.
    const int anchor = static_cast<int>(settings.alignment);
    const int vertical = anchor / 3, horizontal = anchor % 3;
    float top = 0;
    if (vertical == 1) top = (boxSize.y - totalHeight) * 0.5f;
    if (vertical == 2) top = boxSize.y - totalHeight;
    const Color32 color = font.isFallback() ? Color32(255, 0, 255, 255) : settings.color;
    const Texture* texture = atlas.texture.get();

    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        float pen = 0;
        if (horizontal == 1) pen = (boxSize.x - line.width) * 0.5f;
        if (horizontal == 2) pen = boxSize.x - line.width;
        const float baseline = top + atlas.ascent + lineStep * static_cast<float>(n);
        std::uint32_t previous = 0;
        for (std::size_t i = line.begin; i < line.end;) {
            std::size_t length = 1;
            const std::uint32_t cp = Decode(text, i, length);
            i += length;
            if (cp == '\r') continue;
            const Font::Glyph& g = atlas.glyphs[static_cast<std::size_t>(Font::GlyphIndex(cp))];
            // Kerning is added before the glyph is placed and its advance after, the same order as
            // in BreakLines.
            if (previous) pen += font.Kerning(atlas, previous, cp);
            previous = cp;
            // A glyph without area, such as a blank, adds no quad but still moves the pen.
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                const float x0 = pen + g.x0, x1 = pen + g.x1, y0 = baseline + g.y0, y1 = baseline + g.y1;
                list.AddQuad(texture, Corner(boxToOverlay, x0, y0, g.u0, g.v0, color),
                             Corner(boxToOverlay, x1, y0, g.u1, g.v0, color),
                             Corner(boxToOverlay, x1, y1, g.u1, g.v1, color),
                             Corner(boxToOverlay, x0, y1, g.u0, g.v1, color));
            }
            pen += g.advance;
        }
    }
}

// Alignment and color play no part here. The width is that of the ink, so trailing spaces do not
// count.
Vector2 TextLayout::Measure(std::string_view text, const Settings& settings, float maxWidth) {
    if (text.empty()) return Vector2::zero;
    Font& font = settings.font ? *settings.font : *Font::Default();
    const Font::Atlas& atlas = font.AtlasFor(settings.pixelSize);
    Scratch<Line> borrowed;
    std::vector<Line>& lines = *borrowed;
    BreakLines(text, font, atlas, settings.wrap, maxWidth, lines);
    float width = 0;
    for (const Line& line : lines) width = std::max(width, line.width);
    const float lineStep = atlas.lineHeight * settings.lineSpacing;
    return {width, atlas.ascent + atlas.descent + lineStep * static_cast<float>(lines.size() - 1)};
}

}  // namespace engine
