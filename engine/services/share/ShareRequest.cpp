/*
 * Builds up a share request through chained setters, hands it to the run's sheet and reports the
 * outcome once.
 */
#include "engine/services/share/ShareRequest.h"

#include "engine/core/Debug.h"
#include "engine/services/share/ShareSheet.h"

namespace engine {

ShareRequest& ShareRequest::AddFile(std::filesystem::path path, std::string contentType) {
    files_.push_back({std::move(path), std::move(contentType)});
    return *this;
}

ShareRequest& ShareRequest::SetSubject(std::string subject) {
    subject_ = std::move(subject);
    return *this;
}

ShareRequest& ShareRequest::SetText(std::string text) {
    text_ = std::move(text);
    return *this;
}

ShareRequest& ShareRequest::SetCallback(ShareCallback callback) {
    callback_ = std::move(callback);
    return *this;
}

void ShareRequest::Share() {
    if (!ShareSheet::HasInstance()) {
        Debug::Log("Share: no share sheet in this run");
        Finish(ShareOutcome::Failed, "");
        return;
    }
    // The sheet gets a const reference, so it has to copy the request to finish it; finished() on
    // this object does not follow that copy.
    ShareSheet::Instance().Show(*this);
}

void ShareRequest::Finish(ShareOutcome outcome, const std::string& app) {
    if (finished_) return;
    // Set before the callback runs, so a callback that calls Finish again on this request returns
    // at once.
    finished_ = true;
    if (callback_) callback_(outcome, app);
}

}  // namespace engine
