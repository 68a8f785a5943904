#pragma once

#include "engine/services/share/ShareRequest.h"

namespace engine {

// The run's share sheet: shows a request to the player and finishes it with the outcome. One at
// a time: a request shown while another is open finishes the open one as Cancelled.
class ShareSheet {
public:
    virtual ~ShareSheet();
    virtual void Show(const ShareRequest& request) = 0;

    static ShareSheet& Instance();  // outside a run: logs an error and aborts
    static bool HasInstance() { return instance_ != nullptr; }
    static void Use(ShareSheet* sheet) { instance_ = sheet; }

private:
    static inline ShareSheet* instance_ = nullptr;
};

}  // namespace engine
