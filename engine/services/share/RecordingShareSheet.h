#pragma once

#include <vector>

#include "engine/services/share/ShareSheet.h"

namespace engine {

// The sheet of tests and headless runs: keeps every request it was shown and shows nothing; a test
// closes the open one with Answer, as a player would.
class RecordingShareSheet final : public ShareSheet {
public:
    void Show(const ShareRequest& request) override;
    void Answer(ShareOutcome outcome, const std::string& app);  // the latest request, if still open

    const std::vector<ShareRequest>& requests() const { return requests_; }

private:
    std::vector<ShareRequest> requests_;
};

}  // namespace engine
