#include "engine/ui/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/render/DrawList2D.h"

namespace engine {

namespace {

constexpr int kAsciiFirst = 32, kAsciiCount = 95;   // ' ' .. '~'
constexpr int kLatinFirst = 160, kLatinCount = 96;  // no-break space .. 'ÿ'
constexpr int kGlyphCount = kAsciiCount + kLatinCount;
constexpr int kSolidRows = 4;

// Atlases live as long as their fonts, which are never unloaded.
std::unordered_map<const Texture*, Vector2>& SolidTexels() {
    static std::unordered_map<const Texture*, Vector2> texels;
    return texels;
}

void RegisterSolid(const Texture* texture, Vector2 uv) { SolidTexels()[texture] = uv; }

}  // namespace

const char* Font::kDefaultFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Font::Info {
    stbtt_fontinfo font{};
};

Font::Font(std::string name, std::vector<unsigned char> data) : name_(std::move(name)), data_(std::move(data)) {
    if (data_.empty()) return;
    info_ = std::make_unique<Info>();
    if (!stbtt_InitFont(&info_->font, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0))) {
        Debug::LogWarning("Font '", name_, "' is not a TrueType font; drawing magenta boxes instead");
        data_.clear();
        info_.reset();
    }
}

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file) {
    static std::mutex mutex;
    static std::unordered_map<std::string, std::shared_ptr<Font>> fonts;
    std::lock_guard lock(mutex);
    const std::string key = file.string();
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> data;
    if (in) data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (data.empty()) Debug::LogWarning("Font '", key, "' couldn't be read; drawing magenta boxes instead");
    auto font = std::make_shared<Font>(key, std::move(data));
    return fonts.emplace(key, std::move(font)).first->second;
}

const std::shared_ptr<Font>& Font::Default() {
    static const std::shared_ptr<Font> font = Load(kDefaultFile);
    return font;
}

int Font::GlyphIndex(std::uint32_t codepoint) {
    if (codepoint >= kAsciiFirst && codepoint < kAsciiFirst + kAsciiCount)
        return static_cast<int>(codepoint) - kAsciiFirst;
    if (codepoint >= kLatinFirst && codepoint < kLatinFirst + kLatinCount) {
        return kAsciiCount + static_cast<int>(codepoint) - kLatinFirst;
    }
    return '?' - kAsciiFirst;
}

float Font::Kerning(const Atlas& atlas, std::uint32_t previous, std::uint32_t next) const {
    if (atlas.kerning.empty()) return 0;
    const int a = static_cast<int>(previous) - kAsciiFirst, b = static_cast<int>(next) - kAsciiFirst;
    if (a < 0 || b < 0 || a >= kAsciiCount || b >= kAsciiCount) return 0;
    return atlas.kerning[static_cast<std::size_t>(a * kAsciiCount + b)];
}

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

const Font::Atlas& Font::AtlasFor(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto it = atlases_.find(pixelSize);
    if (it == atlases_.end())
        it = atlases_.emplace(pixelSize, isFallback() ? BakeBoxes(pixelSize) : Bake(pixelSize)).first;
    return *it->second;
}

std::unique_ptr<Font::Atlas> Font::Bake(int pixelSize) const {
    auto atlas = std::make_unique<Atlas>();
    atlas->pixelSize = pixelSize;
    const stbtt_fontinfo& font = info_->font;
    const float scale = stbtt_ScaleForMappingEmToPixels(&font, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
    atlas->ascent = static_cast<float>(ascent) * scale;
    atlas->descent = static_cast<float>(-descent) * scale;
    atlas->lineHeight = static_cast<float>(ascent - descent + lineGap) * scale;

    // Square-ish power-of-two sheet sized from the glyph count; taller sheets until everything fits.
    const float cell = static_cast<float>(pixelSize) * 1.25f + 2.0f;
    int width = 64;
    while (static_cast<float>(width) * static_cast<float>(width) < cell * cell * kGlyphCount) width *= 2;
    int height = width / 2;
    std::vector<stbtt_packedchar> packed(kGlyphCount);
    std::vector<unsigned char> bitmap;
    for (;;) {
        height *= 2;
        // Four rows more than the packer sees: a solid block for untextured quads (see SolidTexel).
        bitmap.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height + kSolidRows), 0);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, bitmap.data(), width, height, 0, 1, nullptr)) continue;
        stbtt_pack_range ranges[2] = {};
        ranges[0].font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
        ranges[0].first_unicode_codepoint_in_range = kAsciiFirst;
        ranges[0].num_chars = kAsciiCount;
        ranges[0].chardata_for_range = packed.data();
        ranges[1] = ranges[0];
        ranges[1].first_unicode_codepoint_in_range = kLatinFirst;
        ranges[1].num_chars = kLatinCount;
        ranges[1].chardata_for_range = packed.data() + kAsciiCount;
        const int ok = stbtt_PackFontRanges(&pack, data_.data(), 0, ranges, 2);
        stbtt_PackEnd(&pack);
        if (ok || height >= 8192) break;
    }

    for (int y = height; y < height + kSolidRows; ++y) {
        for (int x = 0; x < kSolidRows; ++x) bitmap[static_cast<std::size_t>(y * width + x)] = 255;
    }
    std::vector<Color32> pixels(bitmap.size());
    for (std::size_t i = 0; i < bitmap.size(); ++i) pixels[i] = Color32(255, 255, 255, bitmap[i]);
    atlas->texture = std::make_shared<Texture>(width, height + kSolidRows, Color32(255, 255, 255, 0));
    atlas->texture->SetPixels(std::move(pixels));
    atlas->texture->name = name_ + " " + std::to_string(pixelSize) + "px";

    atlas->glyphs.resize(kGlyphCount);
    const float w = static_cast<float>(width), h = static_cast<float>(height + kSolidRows);
    RegisterSolid(atlas->texture.get(),
                  Vector2(kSolidRows * 0.5f / w, (static_cast<float>(height) + kSolidRows * 0.5f) / h));
    for (int i = 0; i < kGlyphCount; ++i) {
        const stbtt_packedchar& p = packed[static_cast<std::size_t>(i)];
        Glyph& g = atlas->glyphs[static_cast<std::size_t>(i)];
        g = {p.xoff, p.yoff, p.xoff2, p.yoff2, p.x0 / w, p.y0 / h, p.x1 / w, p.y1 / h, p.xadvance};
    }

    bool anyKerning = false;
    std::vector<float> kerning(static_cast<std::size_t>(kAsciiCount * kAsciiCount), 0.0f);
    for (int a = 0; a < kAsciiCount; ++a) {
        for (int b = 0; b < kAsciiCount; ++b) {
            const int k = stbtt_GetCodepointKernAdvance(&font, a + kAsciiFirst, b + kAsciiFirst);
            if (k == 0) continue;
            kerning[static_cast<std::size_t>(a * kAsciiCount + b)] = static_cast<float>(k) * scale;
            anyKerning = true;
        }
    }
    if (anyKerning) atlas->kerning = std::move(kerning);
    return atlas;
}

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
    blank.x1 = blank.x0;  // spaces stay blank
    atlas->glyphs[0] = blank;
    atlas->glyphs[static_cast<std::size_t>(kAsciiCount)] = blank;
    return atlas;
}

}  // namespace engine
