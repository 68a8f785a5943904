#include "engine/net/NetworkSession.h"

#include <algorithm>

#include "engine/net/NetworkView.h"

namespace engine {

NetworkSession::~NetworkSession() = default;

RecordingNetworkSession::RecordingNetworkSession(int localPeer) : localPeer_(localPeer) { SetCurrent(this); }

RecordingNetworkSession::~RecordingNetworkSession() {
    if (Current() == this) SetCurrent(nullptr);
}

void RecordingNetworkSession::SendRpc(NetworkView& view, Name method, RpcTarget target, Argument argument) {
    calls_.push_back({view.viewID, std::string(method.str()), target});
    if (target == RpcTarget::All) view.Receive(method, argument);
}

int RecordingNetworkSession::CountOf(std::string_view method) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.method == method; }));
}

}  // namespace engine
