/*
 * Turns font bytes into per-size glyph atlases through FreeType, with a box-drawing fallback when
 * no face opens. The constructor settles which of the two a font uses, and AtlasFor then bakes and
 * caches each size on first request. Both bakers also register a solid white texel for their
 * texture in a process-wide table, which SolidTextureAfter reads so that plain quads can join a
 * text's draw call. Glyph slots run through ASCII first, then Latin-1, and every per-glyph array
 * here uses that order.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/assets/FileBytes.h"
#include "engine/core/Debug.h"
#include "engine/render/DrawList2D.h"

namespace engine {

namespace {

constexpr int kAsciiFirst = 32, kAsciiCount = 95;   // ' ' .. '~'
constexpr int kLatinFirst = 160, kLatinCount = 96;  // no-break space .. 'ÿ'
constexpr int kGlyphCount = kAsciiCount + kLatinCount;
constexpr int kSolidRows = 4;
constexpr int kMaxSheetHeight = 8192;
// A damaged font can claim glyphs of any size; no real one comes near this much ink for a whole sheet.
constexpr std::size_t kMaxInkBytes = 64u << 20;

// Atlas textures by address while their fonts live; kept to the process's end, since fonts made
// once (the default) may end after other statics.
std::unordered_map<const Texture*, Vector2>& SolidTexels() {
    static auto* texels = new std::unordered_map<const Texture*, Vector2>();
    return *texels;
}

void RegisterSolid(const Texture* texture, Vector2 uv) { SolidTexels()[texture] = uv; }

// The inverse of GlyphIndex over the baked characters: slot 0 is 32, slot 94 is 126, and slot 95
// jumps to 160.
std::uint32_t CodepointOf(int glyph) {
    return static_cast<std::uint32_t>(glyph < kAsciiCount ? kAsciiFirst + glyph : kLatinFirst + glyph - kAsciiCount);
}

// One glyph drawn by FreeType, before packing.
struct Rendered {
    int left = 0, top = 0, width = 0, rows = 0;
    float advance = 0;
    std::vector<unsigned char> ink;  // width x rows coverage
};

}  // namespace

const char* Font::kDefaultFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Each font has its own FreeType library: faces of one library must not be used from two threads at once.
struct Font::Info {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    Info() = default;
    Info(const Info&) = delete;
    Info& operator=(const Info&) = delete;
    // The face goes first because closing the library frees its faces too. Either handle may still
    // be null when OpenFace stopped halfway.
    ~Info() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// Tries the given bytes, then the default file, then gives up and leaves the font as a box
// fallback. The name stays the requested one even when the default's bytes are used. The name
// check avoids reading the default file a second time when it is the one that failed.
Font::Font(std::string name, std::vector<unsigned char> data, const std::string& why)
    : name_(std::move(name)), data_(std::move(data)) {
    if (!data_.empty() && OpenFace()) return;
    const std::string reason = !why.empty() ? why : "not a font with outlines";
    if (name_ != kDefaultFile) {
        std::string ignored;
        if (FileBytes::Read(kDefaultFile, kMaxFileBytes, data_, ignored) && OpenFace()) {
            Debug::LogWarning("Font '", name_, "' couldn't be loaded (", reason, "); drawing with DejaVu Sans instead");
            return;
        }
    }
    // Empty data is what isFallback() tests, so this must happen even if bytes were read. It sends
    // AtlasFor to BakeBoxes, which needs no face; info_ is null by now.
    data_.clear();
    Debug::LogWarning("Font '", name_, "' couldn't be loaded (", reason, "); drawing magenta boxes instead");
}

// A font's atlases end with it; another texture may later take an atlas's address.
Font::~Font() {
    if (isFallback()) return;  // its boxes are drawn on the shared white texture, which stays
    for (const auto& [size, atlas] : atlases_) SolidTexels().erase(atlas->texture.get());
}

// FreeType reads from data_ without copying it, so the bytes must stay unchanged while the face is
// open. A failure drops info_, which lets the constructor refill data_ and try again. Bitmap-only
// fonts are refused, as is a zero units_per_EM, since Bake divides by it.
bool Font::OpenFace() {
    info_ = std::make_unique<Info>();
    if (FT_Init_FreeType(&info_->library) != 0 ||
        FT_New_Memory_Face(info_->library, data_.data(), static_cast<FT_Long>(data_.size()), 0, &info_->face) != 0 ||
        !FT_IS_SCALABLE(info_->face) || info_->face->units_per_EM == 0) {
        info_.reset();
        return false;
    }
    return true;
}

std::shared_ptr<Font> Font::FromFile(const std::filesystem::path& file) {
    std::vector<unsigned char> data;
    std::string why;
    FileBytes::Read(file, kMaxFileBytes, data, why);
    return std::make_shared<Font>(file.string(), std::move(data), why);
}

const std::shared_ptr<Font>& Font::Default() {
    static const std::shared_ptr<Font> font = FromFile(kDefaultFile);
    return font;
}

// 'A' (65) gives 33 and 'é' (233) gives 95 + 233 - 160 = 168. Everything else, control characters
// included, gives 31, the slot of '?'.
int Font::GlyphIndex(std::uint32_t codepoint) {
    if (codepoint >= kAsciiFirst && codepoint < kAsciiFirst + kAsciiCount)
        return static_cast<int>(codepoint) - kAsciiFirst;
    if (codepoint >= kLatinFirst && codepoint < kLatinFirst + kLatinCount) {
        return kAsciiCount + static_cast<int>(codepoint) - kLatinFirst;
    }
    return '?' - kAsciiFirst;
}

// Looks the pair up by row and column: "AV" is 33 * 95 + 54 = 3189. Pairs with a character outside
// ASCII get no kerning.
float Font::Kerning(const Atlas& atlas, std::uint32_t previous, std::uint32_t next) const {
    if (atlas.kerning.empty()) return 0;
    const int a = static_cast<int>(previous) - kAsciiFirst, b = static_cast<int>(next) - kAsciiFirst;
    if (a < 0 || b < 0 || a >= kAsciiCount || b >= kAsciiCount) return 0;
    return atlas.kerning[static_cast<std::size_t>(a * kAsciiCount + b)];
}

// Only the last command counts, since a quad can join no earlier one. The texture is looked up by
// address, and uv is left untouched when the result is nullptr.
const Texture* Font::SolidTextureAfter(const DrawList2D& list, Vector2& uv) {
    if (list.commands().empty()) return nullptr;
    const Texture* last = list.commands().back().texture;
    if (!last) return nullptr;
    const auto& texels = SolidTexels();
    const auto it = texels.find(last);
    if (it == texels.end()) return nullptr;
    uv = it->second;
    return last;
}

// Clamping comes before the lookup, so sizes 512 and 900 share one atlas. Atlases sit behind
// unique_ptr and aren't evicted, so the returned reference holds for the font's life.
const Font::Atlas& Font::AtlasFor(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto it = atlases_.find(pixelSize);
    if (it == atlases_.end())
        it = atlases_.emplace(pixelSize, isFallback() ? BakeBoxes(pixelSize) : Bake(pixelSize)).first;
    return *it->second;
}

// Works in passes: draw all glyphs, place them on a sheet, copy the ink, then write the glyph
// boxes and kerning. Drawing first means the sheet's height can follow from the real glyph sizes.
// A glyph that drops out along the way keeps a default Place and ends up blank, so the glyph array
// always has its full length.
std::unique_ptr<Font::Atlas> Font::Bake(int pixelSize) const {
    auto atlas = std::make_unique<Atlas>();
    atlas->pixelSize = pixelSize;
    FT_Face face = info_->face;
    // Unhinted design metrics scaled so the em is pixelSize: the layout does not depend on FreeType's rounding.
    const float scale = static_cast<float>(pixelSize) / static_cast<float>(face->units_per_EM);
    atlas->ascent = static_cast<float>(face->ascender) * scale;
    atlas->descent = static_cast<float>(-face->descender) * scale;
    atlas->lineHeight = static_cast<float>(face->height) * scale;

    // Every glyph drawn first; a glyph FreeType cannot draw, or drawn larger than any real one, stays blank.
    const int largest = 2 * pixelSize + 8;
    // If the size can't be set, the loop below doesn't run and all glyphs stay blank with no
    // advance.
    const bool sized = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) == 0;
    std::vector<Rendered> rendered(kGlyphCount);
    std::size_t inkBytes = 0;
    for (int i = 0; sized && i < kGlyphCount; ++i) {
        const FT_UInt index = FT_Get_Char_Index(face, CodepointOf(i));
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        Rendered& r = rendered[static_cast<std::size_t>(i)];
        // linearHoriAdvance is 16.16 fixed point, so 65536 is one pixel. It is stored before the
        // ink checks so that a space, which has no bitmap, still moves the pen.
        r.advance =
            std::clamp(static_cast<float>(slot->linearHoriAdvance) / 65536.0f, 0.0f, static_cast<float>(largest));
        const FT_Bitmap& bitmap = slot->bitmap;
        const int width = static_cast<int>(bitmap.width), rows = static_cast<int>(bitmap.rows);
        // The pitch test also turns away bottom-up bitmaps, whose pitch is negative, so the row
        // copy below can step forward from the buffer's start.
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.pitch < width || width > largest || rows > largest ||
            slot->bitmap_left < -largest || slot->bitmap_left > largest || slot->bitmap_top < -largest ||
            slot->bitmap_top > largest || width == 0 || rows == 0) {
            continue;
        }
        inkBytes += static_cast<std::size_t>(width) * static_cast<std::size_t>(rows);
        // Stops the whole loop: later glyphs get neither ink nor advance, while this one keeps its
        // advance.
        if (inkBytes > kMaxInkBytes) break;
        r.left = slot->bitmap_left;
        r.top = slot->bitmap_top;
        r.width = width;
        r.rows = rows;
        r.ink.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows));
        // Copied row by row because a FreeType row may be padded beyond its width, while ink is
        // packed tightly.
        for (int y = 0; y < rows; ++y) {
            std::copy_n(bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch, width,
                        r.ink.begin() + static_cast<std::ptrdiff_t>(y) * width);
        }
    }

    // Square-ish power-of-two sheet sized from the glyph count, glyphs in rows one pixel apart, as tall as needed.
    const float cell = static_cast<float>(pixelSize) * 1.25f + 2.0f;
    // At 16 px the cell is 22, so 191 glyphs need about 92,444 pixels; 256 squared is too small
    // and the width becomes 512.
    int width = 64;
    while (static_cast<float>(width) * static_cast<float>(width) < cell * cell * kGlyphCount) width *= 2;
    struct Place {
        int x = 0, y = 0;
        bool placed = false;
    };
    std::vector<Place> places(kGlyphCount);
    int x = 0, y = 0, rowHeight = 0;
    for (int i = 0; i < kGlyphCount; ++i) {
        const Rendered& r = rendered[static_cast<std::size_t>(i)];
        if (r.ink.empty() || r.width > width) continue;
        // The row is full: the next starts one pixel below the tallest glyph of this one.
        if (x + r.width > width) {
            y += rowHeight + 1;
            x = 0;
            rowHeight = 0;
        }
        // Glyphs from here on stay unplaced: they draw nothing but keep their advance, so text
        // spacing holds.
        if (y + r.rows > kMaxSheetHeight) break;
        places[static_cast<std::size_t>(i)] = {x, y, true};
        x += r.width + 1;
        rowHeight = std::max(rowHeight, r.rows);
    }
    int height = 64;
    while (height < y + rowHeight) height *= 2;

    // Four rows more than the glyphs use: a solid block for untextured quads (see SolidTextureAfter).
    std::vector<unsigned char> bitmap(static_cast<std::size_t>(width) * static_cast<std::size_t>(height + kSolidRows),
                                      0);
    for (int i = 0; i < kGlyphCount; ++i) {
        const Place& p = places[static_cast<std::size_t>(i)];
        if (!p.placed) continue;
        const Rendered& r = rendered[static_cast<std::size_t>(i)];
        for (int row = 0; row < r.rows; ++row) {
            std::copy_n(r.ink.begin() + static_cast<std::ptrdiff_t>(row) * r.width, r.width,
                        bitmap.begin() + static_cast<std::ptrdiff_t>(p.y + row) * width + p.x);
        }
    }
    // Fills a 4x4 block in the left corner of the extra rows, which no glyph reaches because they
    // start at height.
    for (int row = height; row < height + kSolidRows; ++row) {
        for (int column = 0; column < kSolidRows; ++column)
            bitmap[static_cast<std::size_t>(row * width + column)] = 255;
    }
    std::vector<Color32> pixels(bitmap.size());
    // White everywhere with coverage in alpha, so the vertex colour alone decides the text's
    // colour.
    for (std::size_t i = 0; i < bitmap.size(); ++i) pixels[i] = Color32(255, 255, 255, bitmap[i]);
    atlas->texture = std::make_shared<Texture>(width, height + kSolidRows, Color32(255, 255, 255, 0));
    atlas->texture->SetPixels(std::move(pixels));
    atlas->texture->name = name_ + " " + std::to_string(pixelSize) + "px";

    atlas->glyphs.resize(kGlyphCount);
    // The height includes the solid rows; without them every v coordinate would be stretched.
    const float w = static_cast<float>(width), h = static_cast<float>(height + kSolidRows);
    // Points at the block's centre, so linear filtering blends only white texels. For a 512x256
    // glyph area that is (2/512, 258/260).
    RegisterSolid(atlas->texture.get(),
                  Vector2(kSolidRows * 0.5f / w, (static_cast<float>(height) + kSolidRows * 0.5f) / h));
    for (int i = 0; i < kGlyphCount; ++i) {
        const Rendered& r = rendered[static_cast<std::size_t>(i)];
        const Place& p = places[static_cast<std::size_t>(i)];
        Glyph& g = atlas->glyphs[static_cast<std::size_t>(i)];
        g.advance = r.advance;
        if (!p.placed) continue;  // blank: no ink box
        // FreeType measures top upwards from the baseline and Glyph counts y down, hence the sign.
        // A top of 12 with 15 rows spans y -12 to 3, three pixels below the baseline.
        const float left = static_cast<float>(r.left), top = static_cast<float>(-r.top);
        g.x0 = left;
        g.y0 = top;
        g.x1 = left + static_cast<float>(r.width);
        g.y1 = top + static_cast<float>(r.rows);
        g.u0 = static_cast<float>(p.x) / w;
        g.v0 = static_cast<float>(p.y) / h;
        g.u1 = static_cast<float>(p.x + r.width) / w;
        g.v1 = static_cast<float>(p.y + r.rows) / h;
    }

    if (FT_HAS_KERNING(face)) {
        FT_UInt indices[kAsciiCount];
        // Looked up once per character here, rather than for each of the 9025 pairs below.
        for (int a = 0; a < kAsciiCount; ++a) indices[a] = FT_Get_Char_Index(face, CodepointOf(a));
        bool anyKerning = false;
        std::vector<float> kerning(static_cast<std::size_t>(kAsciiCount * kAsciiCount), 0.0f);
        for (int a = 0; a < kAsciiCount; ++a) {
            for (int b = 0; b < kAsciiCount; ++b) {
                FT_Vector delta{};
                if (indices[a] == 0 || indices[b] == 0 ||
                    FT_Get_Kerning(face, indices[a], indices[b], FT_KERNING_UNSCALED, &delta) != 0 || delta.x == 0) {
                    continue;
                }
                // Unscaled kerning is in font units: -128 at 2048 units per em and 32 px is -2
                // pixels.
                const float k = static_cast<float>(delta.x) * scale;
                kerning[static_cast<std::size_t>(a * kAsciiCount + b)] =
                    std::clamp(k, -static_cast<float>(largest), static_cast<float>(largest));
                anyKerning = true;
            }
        }
        // With no nonzero pair the table stays empty, and Kerning returns 0 straight away.
        if (anyKerning) atlas->kerning = std::move(kerning);
    }
    return atlas;
}

// Stands in for Bake with proportions of the pixel size, since there is no face to ask. At 20 px
// each box is 10 wide and 14 high, stands on the baseline and advances 12.
std::unique_ptr<Font::Atlas> Font::BakeBoxes(int pixelSize) const {
    auto atlas = std::make_unique<Atlas>();
    const float s = static_cast<float>(pixelSize);
    atlas->pixelSize = pixelSize;
    atlas->ascent = 0.8f * s;
    atlas->descent = 0.2f * s;
    atlas->lineHeight = 1.15f * s;
    atlas->texture = Texture::White();
    RegisterSolid(atlas->texture.get(), Vector2(0.5f, 0.5f));
    const Glyph box{0.05f * s, -0.7f * s, 0.55f * s, 0.0f, 0, 0, 1, 1, 0.6f * s};
    atlas->glyphs.assign(kGlyphCount, box);
    Glyph blank = box;
    // Zero width hides the box but the advance remains. Slot 0 is the space and slot 95 the
    // no-break space.
    blank.x1 = blank.x0;  // spaces stay blank
    atlas->glyphs[0] = blank;
    atlas->glyphs[static_cast<std::size_t>(kAsciiCount)] = blank;
    return atlas;
}

}  // namespace engine
