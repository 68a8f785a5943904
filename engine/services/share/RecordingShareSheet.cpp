/*
 * Stores each shown request and cancels the previous one first; Finish ignores requests already
 * closed, so neither path can answer one twice.
 */
#include "engine/services/share/RecordingShareSheet.h"

namespace engine {

void RecordingShareSheet::Show(const ShareRequest& request) {
    if (!requests_.empty()) requests_.back().Finish(ShareOutcome::Cancelled, "");
    requests_.push_back(request);
}

void RecordingShareSheet::Answer(ShareOutcome outcome, const std::string& app) {
    if (!requests_.empty()) requests_.back().Finish(outcome, app);
}

}  // namespace engine
