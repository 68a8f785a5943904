#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/render/RgbImage.h"

namespace engine {

// Reading the finished frame, for the game: call it after the frame is drawn (from an
// end-of-frame routine) so that the interface is in the picture.
class ScreenCapture {
public:
    // The whole screen, Screen::width() x Screen::height(), RGB. False (and black) without a picture.
    static bool ReadScreen(RgbImage& out);
    // A rectangle of it, x and y from the bottom left as screen points are.
    static bool ReadPixels(int x, int y, int width, int height, RgbImage& out);
    static std::vector<std::uint8_t> EncodeToPNG(const RgbImage& image);
    static bool CaptureScreenshot(const std::filesystem::path& file);  // PNG of the whole screen
};

}  // namespace engine
