#pragma once

#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/services/share/ShareSheet.h"

namespace engine {

class GameObject;

// The share sheet of a desktop: a panel over the game listing what this desktop can do with the
// shared file (open it with the desktop's handler for its kind, show its folder, copy its path),
// or cancel. The chosen action runs through the run's device services (a program started with
// an argument list, never a shell), and the request hears the outcome and the action's app.
class DesktopShareSheet final : public ShareSheet {
public:
    enum class Choice { OpenFile, ShowFolder, CopyPath, Cancel };

    ~DesktopShareSheet() override;
    void Show(const ShareRequest& request) override;
    void Choose(Choice choice);  // the panel's buttons; nothing while no request is open

    bool open() const { return request_.has_value(); }
    const ShareRequest* request() const { return request_ ? &*request_ : nullptr; }
    static const char* Label(Choice choice);  // the button's text
    static const char* App(Choice choice);    // the name the outcome reports

private:
    void ClosePanel();

    std::optional<ShareRequest> request_;
    Ref<GameObject> panel_;
};

}  // namespace engine
