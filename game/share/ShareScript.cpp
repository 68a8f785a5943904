/*
 * Captures the drawn screen, writes it as a PNG into the cache folder and hands that file to the
 * share sheet. ShareButton runs this as a routine, since it has to wait for the end of the frame.
 * Trouble with the folder, the encoding or the writing ends up in one error code, and the sheet
 * opens only if that is clear.
 */
#include "game/share/ShareScript.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#include "engine/core/Describe.h"
#include "engine/render/RgbImage.h"
#include "engine/render/ScreenCapture.h"
#include "engine/services/device/UserFolders.h"
#include "engine/services/share/ShareRequest.h"

namespace game {

void ShareScript::Describe(engine::TypeInfo<ShareScript>& t) {
    t.Method("ShareButton", &ShareScript::ShareButton);
    t.Method("TakeScreenshotAndShare", &ShareScript::TakeScreenshotAndShare);
}

void ShareScript::ShareButton() { StartRoutine(TakeScreenshotAndShare()); }

const engine::ShareCallback& ShareScript::ResultHandler() {
    // Built on the first call and kept until the program ends, so the returned reference outlives
    // the routine that passes it on.
    static const engine::ShareCallback handler = [](engine::ShareOutcome outcome, const std::string& app) {
        engine::Debug::Log("Share result: ", engine::ShareOutcomeName(outcome), ", selected app: ", app);
    };
    return handler;
}

engine::Routine ShareScript::TakeScreenshotAndShare() {
    co_await engine::EndOfFrame();  // the frame, with its interface, is drawn by now

    engine::RgbImage image;  // the screen's width x height, 24-bit RGB
    engine::ScreenCapture::ReadScreen(image);

    std::error_code error;
    const std::filesystem::path folder = engine::UserFolders::Cache(error);
    const std::filesystem::path path = folder / kFileName;
    if (!error) {
        const std::vector<std::uint8_t> png = engine::ScreenCapture::EncodeToPNG(image);
        // Cleared so that an errno left by earlier calls isn't reported as this write's failure.
        // If the stream fails without setting it, EIO stands in below.
        errno = 0;
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        if (file) file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (file) file.close();  // a full disk shows here at the latest
        // An empty PNG would be written without a stream error, so it is tested for separately.
        if (png.empty() || !file) error = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
    }
    if (error) {
        engine::Debug::LogWarning("ShareScript on '", gameObject()->name(), "': couldn't write ", path.string(), " (",
                           error.message(), "); nothing shared");
        co_return;
    }
    image = {};  // released before the sheet opens

    engine::ShareRequest request;
    request.AddFile(path).SetSubject(kSubject).SetText(kText).SetCallback(ResultHandler());
    request.Share();
}

}  // namespace game
