/*
 * Holds one open share request and the panel that offers its choices. Show stores a copy of the
 * request and creates the panel, whose buttons call Choose; Choose runs the action through
 * DeviceServices and finishes the request with the result. The request is taken out of request_
 * before its callback runs, so the callback finds this sheet closed.
 */
#include "engine/services/share/DesktopShareSheet.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/services/device/DeviceServices.h"
#include "engine/services/share/ShareSheetPanel.h"

namespace engine {

DesktopShareSheet::~DesktopShareSheet() = default;

const char* DesktopShareSheet::Label(Choice choice) {
    switch (choice) {
        case Choice::OpenFile:
            return "Open";
        case Choice::ShowFolder:
            return "Show in folder";
        case Choice::CopyPath:
            return "Copy path";
        case Choice::Cancel:
            return "Cancel";
    }
    return "";
}

const char* DesktopShareSheet::App(Choice choice) {
    switch (choice) {
        case Choice::OpenFile:
            return "xdg-open";
        case Choice::ShowFolder:
            return "File manager";
        case Choice::CopyPath:
            return "Clipboard";
        case Choice::Cancel:
            return "";
    }
    return "";
}

void DesktopShareSheet::Show(const ShareRequest& request) {
    if (request_) {
        // Moved out and reset first, so open() is already false when the cancelled request's
        // callback runs.
        ShareRequest closed = std::move(*request_);
        request_.reset();
        closed.Finish(ShareOutcome::Cancelled, "");
    }
    // Choose and the panel both read files().front(), so a request without files must never be
    // stored. The copy is needed because Finish changes the request and the parameter is const.
    if (request.files().empty()) {
        ShareRequest empty = request;
        Debug::Log("Share: nothing to share");
        empty.Finish(ShareOutcome::Failed, "");
        return;
    }
    request_ = request;
    // A panel left from the request just cancelled is reused; it reads the sheet's current request
    // each time it draws.
    if (!panel_) {
        GameObject* panel = GameObject::Create("Share sheet");
        Object::DontDestroyOnLoad(panel);
        panel->AddComponent<ShareSheetPanel>()->sheet = this;
        panel_ = panel;
    }
}

void DesktopShareSheet::Choose(Choice choice) {
    // A choice arriving after the request has closed is ignored.
    if (!request_) return;
    ShareRequest request = std::move(*request_);
    request_.reset();
    ClosePanel();
    const std::string file = request.files().front().path.string();
    const bool device = DeviceServices::HasInstance();
    bool done = false;
    switch (choice) {
        // Without device services done stays false and the request ends as Failed. Shared means
        // the program was started or the path copied, not that the player finished anything with
        // it.
        case Choice::OpenFile:
            done = device && DeviceServices::Instance().Launch({"xdg-open", file});
            break;
        case Choice::ShowFolder:
            // For /tmp/shots/run.png this opens /tmp/shots.
            done = device &&
                   DeviceServices::Instance().Launch({"xdg-open", request.files().front().path.parent_path().string()});
            break;
        case Choice::CopyPath:
            done = device && DeviceServices::Instance().CopyToClipboard(file);
            break;
        case Choice::Cancel:
            request.Finish(ShareOutcome::Cancelled, "");
            return;
    }
    request.Finish(done ? ShareOutcome::Shared : ShareOutcome::Failed, App(choice));
}

void DesktopShareSheet::ClosePanel() {
    if (GameObject* panel = panel_.get()) Object::Destroy(panel);
    // Dropping the reference at once makes the next Show create a new panel instead of counting on
    // one being destroyed.
    panel_ = {};
}

}  // namespace engine
