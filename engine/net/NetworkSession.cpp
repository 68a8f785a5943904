#include "engine/net/NetworkSession.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Debug.h"
#include "engine/net/NetworkView.h"

namespace engine {

NetworkSession::~NetworkSession() = default;

NetworkSession& NetworkSession::Instance() {
    if (!instance_) {
        Debug::LogError("No NetworkSession is running");
        std::abort();
    }
    return *instance_;
}

RecordingNetworkSession::RecordingNetworkSession(int localPeer) : localPeer_(localPeer) { Use(this); }

RecordingNetworkSession::~RecordingNetworkSession() {
    if (HasInstance() && &Instance() == this) Use(nullptr);
}

void RecordingNetworkSession::SendRpc(NetworkView& view, Name method, RpcTarget target, Argument argument) {
    calls_.push_back({view.viewID, std::string(method.str()), target});
    if (target == RpcTarget::All) view.Receive(method, argument);
}

int RecordingNetworkSession::CountOf(std::string_view method) const {
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.method == method; }));
}

}  // namespace engine
