/*
 * Copies the frame's pixels out through the running RenderSystem, or gives a black image of the
 * Screen's size when there is none. Rectangle reads and screenshots both start from a full
 * ReadScreen, so even a small rectangle costs a whole frame's read.
 */
#include "engine/render/ScreenCapture.h"

#include <algorithm>

#include "engine/render/ImageFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace engine {

bool ScreenCapture::ReadScreen(RgbImage& out) {
    if (RenderSystem::HasInstance()) return RenderSystem::Instance().ReadFrame(out);
    out.width = Screen::width();
    out.height = Screen::height();
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 3, 0);
    return false;
}

bool ScreenCapture::ReadPixels(int x, int y, int width, int height, RgbImage& out) {
    RgbImage screen;
    const bool drawn = ReadScreen(screen);
    out.width = std::max(0, width);
    out.height = std::max(0, height);
    // Black first: pixels of the rectangle that fall off the screen are skipped below and stay so.
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 3, 0);
    for (int row = 0; row < out.height; ++row) {
        // On a screen 720 high, y = 0 and height 100 put row 0 at 719 - 99 = 620 and row 99 at
        // 719.
        const int sy = screen.height - 1 - (y + (out.height - 1 - row));  // bottom-left rectangle to top-down rows
        if (sy < 0 || sy >= screen.height) continue;
        for (int column = 0; column < out.width; ++column) {
            const int sx = x + column;
            if (sx < 0 || sx >= screen.width) continue;
            const std::size_t from =
                (static_cast<std::size_t>(sy) * static_cast<std::size_t>(screen.width) + static_cast<std::size_t>(sx)) *
                3;
            const std::size_t to = (static_cast<std::size_t>(row) * static_cast<std::size_t>(out.width) +
                                    static_cast<std::size_t>(column)) *
                                   3;
            std::copy_n(&screen.pixels[from], 3, &out.pixels[to]);
        }
    }
    return drawn;
}

std::vector<std::uint8_t> ScreenCapture::EncodeToPNG(const RgbImage& image) { return ImageFile::EncodePng(image); }

bool ScreenCapture::CaptureScreenshot(const std::filesystem::path& file) {
    RgbImage image;
    // The result is not looked at: without a picture a black PNG is written, and the return value
    // tells only of the writing.
    ReadScreen(image);
    return ImageFile::WritePng(image, file);
}

}  // namespace engine
