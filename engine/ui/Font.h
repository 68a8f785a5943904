#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

namespace engine {

class DrawList2D;

// A font (FreeType: TrueType, OpenType and the rest it reads) with one glyph atlas per pixel size,
// baked on first use of that size. Covers printable ASCII and Latin-1; other characters draw as '?'.
// A font file that cannot be read or is no font gives one log line and draws with DejaVu Sans; only
// when that cannot be read either does every character draw as a magenta box.
class Font {
public:
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // ink box from the pen on the baseline, pixels, y down
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
    };
    struct Atlas {
        int pixelSize = 0;
        float ascent = 0;   // above the baseline, positive
        float descent = 0;  // below the baseline, positive
        float lineHeight = 0;
        std::shared_ptr<Texture> texture;
        std::vector<Glyph> glyphs;   // by GlyphIndex
        std::vector<float> kerning;  // ASCII pairs only, [a * 95 + b], empty when the font has none
    };

    // Construction: content fonts come through the resource cache ("fonts/Title.ttf"), one per name.
    static std::shared_ptr<Font> FromFile(const std::filesystem::path& file);  // unreadable: one log line, boxes
    static const std::shared_ptr<Font>& Default();                             // DejaVu Sans, made once
    static const char* kDefaultFile;
    static constexpr std::size_t kMaxFileBytes = 32u << 20;

    // Queries
    const Atlas& AtlasFor(int pixelSize);  // clamped to 1..512
    bool isFallback() const { return data_.empty(); }
    const std::string& name() const { return name_; }
    static int GlyphIndex(std::uint32_t codepoint);  // '?' for what the atlas lacks
    float Kerning(const Atlas& atlas, std::uint32_t previous, std::uint32_t next) const;
    // For an untextured quad: the texture of the list's last command when it is an atlas (which keeps
    // a solid white block at uv), so plain quads between texts share the texts' draw call; else nullptr.
    static const Texture* SolidTextureAfter(const DrawList2D& list, Vector2& uv);

    // Public for make_shared; use FromFile. Data that is no font is replaced by DejaVu Sans's; empty data (or
    // no DejaVu) makes the magenta fallback. why, when not empty, says why the file was not read.
    Font(std::string name, std::vector<unsigned char> data, const std::string& why = "");
    ~Font();

private:
    bool OpenFace();
    std::unique_ptr<Atlas> Bake(int pixelSize) const;
    std::unique_ptr<Atlas> BakeBoxes(int pixelSize) const;

    std::string name_;
    std::vector<unsigned char> data_;
    struct Info;
    std::unique_ptr<Info> info_;
    std::map<int, std::unique_ptr<Atlas>> atlases_;
};

}  // namespace engine
